#pragma once
// The organisation's registered files as the storage screens show them: each with the kind of record
// it belongs to (task, reminder, task_assignment, task_checklist_item), that record's public id
// and a label (its title; an assignment's is its task's).
#include <string>

namespace vorandell::storage {

// Record kinds in the order the storage summary lists them.
inline constexpr const char* kEntityTypes[] = {"task", "reminder", "task_assignment", "task_checklist_item"};

// A SELECT over the caller's organisation (`:tenant`) yielding one row per registered file:
// id, public_id, filename, content_type, size_bytes, created_at, created_by, entity_type,
// entity_public_id, entity_label.
std::string storedFilesSql();

// An SQL expression ordering entity_type as kEntityTypes does.
std::string entityTypeOrderSql(const std::string& column);

}  // namespace vorandell::storage
