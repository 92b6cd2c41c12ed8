/*
 * Defines the three owner kinds and turns a path id into an owner the caller may see, using the
 * work item's access check directly for tasks and reminders and through the task for assignments.
 */
#include "notes/owners.h"

#include "api/errors.h"
#include "work/access.h"

namespace vorandell::notes {

const OwnerKind kTaskOwner{"tasks", "task", "work_item_id", "Task"};
const OwnerKind kReminderOwner{"reminders", "reminder", "work_item_id", "Reminder"};
const OwnerKind kAssignmentOwner{"assignments", "task_assignment", "assignment_id", "Assignment"};

Owner openOwner(api::Request& r, const OwnerKind& kind) {
  const auto& publicId = r.param("id");
  // Kinds are told apart by address, so callers must pass the constants above; a copy would be
  // taken for an assignment.
  if (&kind == &kTaskOwner) return {&kind, work::openItem(r, work::Kind::Task, publicId).id};
  if (&kind == &kReminderOwner) return {&kind, work::openItem(r, work::Kind::Reminder, publicId).id};
  // An assignment is seen by whoever sees its task.
  auto st = r.tenant().query("SELECT id, work_item_id FROM assignments WHERE tenant_id = :tenant AND public_id = ?",
                             publicId);
  if (!st.step()) throw api::notFound("Assignment not found");
  const Owner owner{&kind, st.i64(0)};
  // Any HttpError from the task check becomes the assignment's own 404, so a hidden assignment
  // answers like a missing one.
  try {
    work::openItemById(r, st.i64(1));
  } catch (const api::HttpError&) {
    throw api::notFound("Assignment not found");
  }
  return owner;
}

}  // namespace vorandell::notes
