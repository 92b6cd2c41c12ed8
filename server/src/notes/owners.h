#pragma once
// The records notes hang on: tasks, reminders and assignments, each under its own path segment.
// A note's owner is visible exactly when the item (or the assignment's task) is: to those who take
// part in it and to the work organisers; to anyone else it does not exist (404).
#include <cstdint>
#include <string>

#include "api/request.h"

namespace vorandell::notes {

struct OwnerKind {
  const char* segment;  // "tasks", "reminders", "assignments"
  const char* name;     // notes.owner_kind: "task", "reminder", "task_assignment"
  const char* column;   // notes' reference to the owner: "work_item_id" or "assignment_id"
  const char* label;    // for messages
};

extern const OwnerKind kTaskOwner;
extern const OwnerKind kReminderOwner;
extern const OwnerKind kAssignmentOwner;

struct Owner {
  const OwnerKind* kind = nullptr;
  std::int64_t id = 0;  // the work item's or assignment's row id
  // The upload addresses made for this owner's notes carry this, e.g. "task:12".
  std::string binding() const { return std::string(kind->name) + ":" + std::to_string(id); }
};

// The owner named by the path parameter `id`, if the caller may see it; 404 otherwise.
Owner openOwner(api::Request& r, const OwnerKind& kind);

}  // namespace vorandell::notes
