/*
 * Reduces an address to its scheme and authority, and allows a return address only when that
 * origin equals an allowed one. Both sides go through originOf, so letter case and paths don't
 * matter, while an explicit :443 differs from no port.
 */
#include "billing/return_url.h"

#include <algorithm>
#include <cctype>

namespace vorandell::billing {

std::optional<std::string> originOf(std::string_view url) {
  if (url.size() > 2000) return std::nullopt;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Browsers read a backslash as a slash and drop tabs and newlines, so the host they open could
    // differ from the one compared here.
    if (u <= 0x20 || u == 0x7f || c == '\\') return std::nullopt;
  }
  std::string lower(url);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string scheme;
  if (lower.rfind("https://", 0) == 0) scheme = "https";
  else if (lower.rfind("http://", 0) == 0) scheme = "http";
  else return std::nullopt;
  const auto start = scheme.size() + 3;
  const auto end = lower.find_first_of("/?#", start);
  const auto authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
  return scheme + "://" + authority;
}

bool isAllowedReturnUrl(std::string_view url, const std::vector<std::string>& allowedOrigins) {
  const auto origin = originOf(url);
  if (!origin) return false;
  return std::any_of(allowedOrigins.begin(), allowedOrigins.end(), [&](const std::string& allowed) {
    const auto allowedOrigin = originOf(allowed);
    return allowedOrigin && *allowedOrigin == *origin;
  });
}

std::string withQuery(const std::string& url, const std::string& query) {
  const auto hash = url.find('#');
  std::string base = url.substr(0, hash);
  const std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
  // "/x?a=1#f" with "t=2" gives "/x?a=1&t=2#f"; a base already ending in ? or & gets no joiner,
  // marked by '\0'.
  const char joiner = base.find('?') == std::string::npos ? '?' : (base.back() == '?' || base.back() == '&' ? '\0' : '&');
  if (joiner != '\0') base += joiner;
  return base + query + fragment;
}

}  // namespace vorandell::billing
