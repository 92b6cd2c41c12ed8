#pragma once
// The user's preferences: stored as the fields the user changed; answered overlaid on the defaults.
#include <nlohmann/json.hpp>

#include "api/validate.h"

namespace vorandell::me {

const nlohmann::json& defaultPreferences();
// Defaults overlaid with the stored fields.
nlohmann::json effectivePreferences(const nlohmann::json& stored);
// Checks a partial change; problems go into `fields`. Unknown fields are refused.
void checkPreferenceChange(api::Fields& fields, const nlohmann::json& change);

}  // namespace vorandell::me
