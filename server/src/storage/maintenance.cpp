/*
 * Two upkeep operations on one organisation's storage, both refused at once to callers who do not
 * manage every file. One compares database sizes with the files on disk and corrects the rows; the
 * other deletes upload rows that no attachment uses and leaves their files to
 * ObjectStore::purgeRemoved. All statements run in the caller's tenant scope.
 */
#include "storage/maintenance.h"

#include <vector>

#include "api/errors.h"
#include "api/validate.h"
#include "storage/file_manager.h"
#include "storage/quota.h"
#include "util/clock.h"
#include "util/log.h"

namespace vorandell::storage {

namespace {

using nlohmann::json;

constexpr std::int64_t kMaxOrphanAgeHours = 8760;

void requireFileManager(const api::Request& r) {
  if (!managesEveryFile(r.user())) {
    throw api::forbidden("Only the organisation's owner or administrators may do this");
  }
}

}  // namespace

json reconcileUsage(api::Request& r, const ObjectStore& objects) {
  requireFileManager(r);
  api::Fields f(r.json());
  f.onlyKnown({});
  f.check();
  struct Row {
    std::int64_t id;
    std::string publicId, key;
    std::int64_t sizeBytes;
  };
  // The rows are collected first, so the query over attachments has ended before the loop updates
  // that same table.
  std::vector<Row> rows;
  auto scope = r.tenant();
  for (auto st = scope.query("SELECT id, public_id, object_key, size_bytes FROM attachments WHERE tenant_id = :tenant");
       st.step();) {
    rows.push_back({st.i64(0), st.text(1), st.text(2), st.i64(3)});
  }
  for (const auto& row : rows) {
    // An empty result means that no size could be read from disk, which is different from a file
    // of 0 bytes: that one is corrected to 0.
    const auto stored = objects.storedSize(row.key);
    if (!stored) {
      util::logLine("storage reconcile: attachment " + row.publicId + " of organisation " +
                    r.user().tenantPublicId + " has no stored file");
    } else if (*stored != row.sizeBytes) {
      scope.run("UPDATE attachments SET size_bytes = ? WHERE tenant_id = :tenant AND id = ?", *stored, row.id);
      scope.run("UPDATE objects SET size_bytes = ? WHERE tenant_id = :tenant AND key = ?", *stored, row.key);
    }
  }
  // Summed after the corrections, so the answer already includes them.
  return {{"storageBytes", usedBytes(scope)}};
}

json cleanupOrphans(api::Request& r, const ObjectStore& objects) {
  requireFileManager(r);
  const json& body = r.json();
  api::Fields f(body);
  f.onlyKnown({"olderThanHours"});
  const auto hours = f.optionalInt("olderThanHours", 1, kMaxOrphanAgeHours);
  if (!body.contains("olderThanHours")) f.problem("olderThanHours", "is required");
  f.check();
  const std::string orphans =
      " FROM objects WHERE tenant_id = :tenant AND purpose = 'attachment' AND created_at < ? "
      "AND NOT EXISTS (SELECT 1 FROM attachments a WHERE a.object_key = objects.key)";
  // With 24 hours the cutoff lies 86400 seconds back; a row created exactly then is kept, as the
  // test is strictly less.
  const std::int64_t cutoff = util::nowSeconds() - *hours * 3600;
  auto scope = r.tenant();
  std::int64_t bytesFreed = 0;
  {
    // Presigned but never uploaded: no bytes, but the row goes too.
    auto st = scope.query("SELECT COALESCE(SUM(size_bytes), 0)" + orphans, cutoff);
    st.step();
    bytesFreed = st.i64(0);
  }
  // Uses the same condition and cutoff as the sum above, so bytesFreed describes the rows deleted
  // here.
  const auto deleted = scope.run("DELETE" + orphans, cutoff);
  // Each deleted object row queued its file; the files go once this commits.
  objects.purgeRemoved(r.db());
  return {{"deleted", deleted}, {"bytesFreed", bytesFreed}};
}

}  // namespace vorandell::storage
