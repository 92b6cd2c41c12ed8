#pragma once
// Where the approval page may send the payer back to: only the web client (--app-url), an allowed
// origin, or this service itself, so the page can never be used as an open redirect.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorandell::billing {

// "https://app.example:8443" of an absolute http(s) address; nullopt for anything else (relative,
// another scheme, user information, blanks or control characters, a backslash).
std::optional<std::string> originOf(std::string_view url);

bool isAllowedReturnUrl(std::string_view url, const std::vector<std::string>& allowedOrigins);

// `url` with `query` ("token=…&PayerID=…") added to its query, before any fragment.
std::string withQuery(const std::string& url, const std::string& query);

}  // namespace vorandell::billing
