#pragma once
// Access to tenant-owned tables. Every statement issued through a TenantScope must name the
// parameter `:tenant`, which is always bound to the request's organisation; a statement without it
// is refused. Handlers of tenant resources get a scope from the request and never see another
// organisation's rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/db.h"

namespace vorandell::store {

class TenantScope {
 public:
  TenantScope(Connection& connection, std::int64_t tenantId) : connection_(connection), tenantId_(tenantId) {}

  template <typename... Args>
  Statement query(std::string_view sql, Args&&... args) {
    Statement st(connection_.handle(), sql);
    const int tenantIndex = st.namedIndex(":tenant");
    if (tenantIndex == 0) throw StoreError(SQLITE_MISUSE, "tenant-scoped statement without :tenant");
    st.bindValue(tenantIndex, tenantId_);
    st.bindAll(std::forward<Args>(args)...);
    return st;
  }
  template <typename... Args>
  int run(std::string_view sql, Args&&... args) {
    query(sql, std::forward<Args>(args)...).run();
    return connection_.changes();
  }
  // The internal id of the row of `table` with this public id in this organisation, if any.
  // `table` must be a fixed identifier from code (it is checked), never outside input.
  std::optional<std::int64_t> idOf(std::string_view table, std::string_view publicId);

  std::int64_t tenantId() const { return tenantId_; }
  Connection& connection() { return connection_; }

 private:
  Connection& connection_;
  std::int64_t tenantId_;
};

}  // namespace vorandell::store
