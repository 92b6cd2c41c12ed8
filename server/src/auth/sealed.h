#pragma once
// Authenticated encryption of small secrets kept in the database (second-factor keys), with a key
// from the data folder, so a copy of the database alone does not reveal them.
#include <optional>
#include <string>
#include <string_view>

namespace vorandell::auth {

std::string seal(std::string_view key, std::string_view plain);
std::optional<std::string> unseal(std::string_view key, std::string_view sealed);

}  // namespace vorandell::auth
