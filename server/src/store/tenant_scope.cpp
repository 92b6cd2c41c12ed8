/*
 * Finds a row's internal id from its public id within one organisation, checking the table name
 * because SQL cannot bind an identifier as a parameter.
 */
#include "store/tenant_scope.h"

#include <algorithm>
#include <cctype>

namespace vorandell::store {

std::optional<std::int64_t> TenantScope::idOf(std::string_view table, std::string_view publicId) {
  const bool identifier = !table.empty() && std::all_of(table.begin(), table.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) || c == '_';
  });
  // "work_items" passes; an empty name, a space, a quote or a digit throws.
  if (!identifier) throw StoreError(SQLITE_MISUSE, "bad table name");
  auto st = query("SELECT id FROM " + std::string(table) + " WHERE tenant_id = :tenant AND public_id = ?", publicId);
  if (!st.step()) return std::nullopt;
  return st.i64(0);
}

}  // namespace vorandell::store
