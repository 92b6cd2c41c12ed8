#pragma once
// The texts receipts are written in (Spanish and English): line descriptions and the labels of
// the receipt document.
#include <string>

#include <nlohmann/json.hpp>

namespace vorandell::billing {

// A receipt line's description from its key and parameters.
std::string lineText(const std::string& key, const nlohmann::json& params, const std::string& language);
// A label of the receipt document ("receipt", "issued", "period"…).
std::string label(const std::string& key, const std::string& language);
// A status as the reader sees it: pending → "Pendiente" / "Pending".
std::string statusText(const std::string& status, const std::string& language);

}  // namespace vorandell::billing
