/*
 * Compares the bytes recorded in an organisation's attachments rows with a limit, which is either
 * the one passed in or the answer of a process-wide source. requireRoom and storageSummary both
 * call limitOf first, so they judge by the same limit. Usage is summed in SQL on each call; no
 * running counter is kept.
 */
#include "storage/quota.h"

#include "api/errors.h"
#include "storage/stored_files.h"

namespace vorandell::storage {

namespace {
// Access takes no lock, so the source has to be in place before other threads call limitOf.
LimitSource& limitSource() {
  static LimitSource source;
  return source;
}
}  // namespace

void setLimitSource(LimitSource source) { limitSource() = std::move(source); }

StorageLimit limitOf(store::TenantScope& scope, const StorageLimit& fallback) {
  if (const auto& source = limitSource()) {
    if (auto limit = source(scope)) return *limit;
  }
  return fallback;
}

std::int64_t usedBytes(store::TenantScope& scope) {
  auto st = scope.query("SELECT COALESCE(SUM(size_bytes), 0) FROM attachments WHERE tenant_id = :tenant");
  st.step();
  return st.i64(0);
}

void requireRoom(store::TenantScope& scope, const StorageLimit& given, std::int64_t adding) {
  const auto limit = limitOf(scope, given);
  if (limit.unlimited()) return;
  const auto used = usedBytes(scope);
  // Filling the limit exactly is allowed. With a limit of 1048576 bytes, 1048000 used and 1000 to
  // add, the sum is 1049000 and requiredBytes is 424.
  if (used + adding <= limit.bytes()) return;
  throw api::HttpError(413, "STORAGE_QUOTA_EXCEEDED", "The organisation's storage is full",
                       {{"usedBytes", used}, {"limitBytes", limit.bytes()}, {"requiredBytes", used + adding - limit.bytes()}});
}

nlohmann::json storageSummary(store::TenantScope& scope, const StorageLimit& given) {
  const auto limit = limitOf(scope, given);
  nlohmann::json breakdown = nlohmann::json::array();
  // The totals are added up from the groups, so they agree with the breakdown.
  std::int64_t used = 0, count = 0;
  for (auto st = scope.query("SELECT entity_type, SUM(size_bytes), COUNT(*) FROM (" + storedFilesSql() +
                             ") GROUP BY entity_type ORDER BY " + entityTypeOrderSql("entity_type"));
       st.step();) {
    breakdown.push_back({{"entityType", st.text(0)}, {"bytes", st.i64(1)}, {"count", st.i64(2)}});
    used += st.i64(1);
    count += st.i64(2);
  }
  return {{"usedBytes", used},
          {"effectiveMb", limit.effectiveMb()},
          {"baseMb", limit.baseMb},
          {"addonMb", limit.addonMb},
          {"attachmentCount", count},
          {"breakdown", breakdown}};
}

}  // namespace vorandell::storage
