/*
 * Builds two pieces of SQL text: a list of files with their records, and an ordering by kind. The
 * first can serve as a subquery and the second as its ORDER BY.
 */
#include "storage/stored_files.h"

namespace vorandell::storage {

// A file matches only some of these joins, so they are LEFT joins and COALESCE picks the record
// that was found.
std::string storedFilesSql() {
  // Notes name their owner's kind; a checklist item's files hang on the item directly.
  return "SELECT a.id, a.public_id, a.filename, a.content_type, a.size_bytes, a.created_at, a.created_by, "
         "CASE a.owner_kind WHEN 'checklist_item' THEN 'task_checklist_item' ELSE n.owner_kind END AS entity_type, "
         "COALESCE(c.public_id, s.public_id, w.public_id) AS entity_public_id, "
         "COALESCE(c.title, sw.title, w.title) AS entity_label "
         "FROM attachments a "
         "LEFT JOIN notes n ON n.id = a.note_id "
         "LEFT JOIN work_items w ON w.id = n.work_item_id "
         "LEFT JOIN assignments s ON s.id = n.assignment_id "
         "LEFT JOIN work_items sw ON sw.id = s.work_item_id "
         "LEFT JOIN checklist_items c ON c.id = a.checklist_item_id "
         "WHERE a.tenant_id = :tenant";
}

// Gives "CASE x WHEN 'task' THEN 0 WHEN 'reminder' THEN 1 ..."; `column` is pasted in unquoted, so
// it must come from code.
std::string entityTypeOrderSql(const std::string& column) {
  std::string sql = "CASE " + column;
  int rank = 0;
  for (const char* type : kEntityTypes) sql += std::string(" WHEN '") + type + "' THEN " + std::to_string(rank++);
  return sql + " END";
}

}  // namespace vorandell::storage
