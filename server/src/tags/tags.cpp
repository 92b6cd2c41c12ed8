#include "tags/tags.h"

namespace vorandell::tags {

std::optional<std::int64_t> tagId(store::TenantScope& scope, std::string_view publicId) {
  return scope.idOf("tags", publicId);
}

std::string tagSummariesSql(std::string_view item) {
  const std::string alias(item);
  return "(SELECT json_group_array(json_object('publicId', s.public_id, 'name', s.name, 'color', s.color)) FROM "
         "(SELECT t.public_id, t.name, t.color FROM work_item_tags x JOIN tags t ON t.id = x.tag_id AND t.tenant_id = " +
         alias + ".tenant_id WHERE x.work_item_id = " + alias + ".id ORDER BY t.name_key, t.id) s)";
}

}  // namespace vorandell::tags
