#pragma once
// Who sees and who may change a work item.
//
// A user takes part in an item they created, that is assigned to them, or in which they hold an
// assignment or a checklist item. The work organisers (owner, administrators, managers) see every
// item of the organisation. A task is changed only by its creator or an organiser; everyone else
// who takes part is "assignee-only" and acts only on what is assigned to them. A reminder may be
// changed by everyone who sees it.
#include <cstdint>
#include <optional>
#include <string>

#include "api/request.h"

namespace vorandell::work {

enum class Kind { Task, Reminder };

struct KindInfo {
  const char* name;        // stored in work_items.kind
  const char* label;       // for messages
  const char* openStatus;  // a new or reopened item
  const char* doneStatus;  // a completed item
};
const KindInfo& infoOf(Kind kind);

bool organisesWork(const api::Principal& user);

// SQL condition over the work item aliased `w`: the user bound to `:viewer` takes part in it.
extern const char* const kTakesPartSql;

struct Item {
  std::int64_t id = 0;
  std::string publicId;
  Kind kind = Kind::Task;
  std::int64_t createdBy = 0;
  std::optional<std::int64_t> assigneeId;
  std::string checklistMode;
  bool manages = false;  // may change the item itself
};

// The caller's item of this kind: 404 when it is not in the organisation or the caller takes no
// part in it (and does not organise work).
Item openItem(api::Request& r, Kind kind, const std::string& publicId);
// The task an item row id belongs to, opened the same way (for checklist items and assignments).
Item openItemById(api::Request& r, std::int64_t id);
// 403 unless the caller may change the item itself.
void requireManage(const Item& item);

}  // namespace vorandell::work
