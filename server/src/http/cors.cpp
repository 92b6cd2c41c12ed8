#include "http/cors.h"

#include <algorithm>

namespace vorandell::http {

bool CorsPolicy::allows(const std::string& origin, const std::optional<std::string>& host) const {
  if (std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end()) return true;
  return host && (origin == "http://" + *host || origin == "https://" + *host);
}

HeaderList CorsPolicy::answerHeaders(const std::string& origin) const {
  return {{"Access-Control-Allow-Origin", origin},
          {"Access-Control-Allow-Credentials", "true"},
          {"Access-Control-Expose-Headers", "Retry-After, Content-Disposition"},
          {"Vary", "Origin"}};
}

HeaderList CorsPolicy::preflightHeaders(const std::string& origin) const {
  HeaderList headers = answerHeaders(origin);
  headers.emplace_back("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
  headers.emplace_back("Access-Control-Allow-Headers", "Authorization, x-tenant-id, Content-Type, Accept, Idempotency-Key");
  headers.emplace_back("Access-Control-Max-Age", "600");
  return headers;
}

}  // namespace vorandell::http
