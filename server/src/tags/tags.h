#pragma once
// Tags as work items use them: the lookup that turns a body's tag ids into rows of the caller's
// organisation, and the SQL that embeds an item's tag summaries in its answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/tenant_scope.h"

namespace vorandell::tags {

// The internal id of this organisation's tag; nullopt when the public id names none.
std::optional<std::int64_t> tagId(store::TenantScope& scope, std::string_view publicId);

// SQL expression: the tag summaries (`publicId`, `name`, `color`) of the work item aliased `item`,
// as JSON array text ordered by name.
std::string tagSummariesSql(std::string_view item);

}  // namespace vorandell::tags
