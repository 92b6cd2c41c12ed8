#pragma once
// The completion log: one row each time a task or reminder is completed, including each occurrence
// of a recurring item (which moves on and stays open, so its own row never shows the completion).
// The statistics read done work and punctuality from it.
#include <cstdint>
#include <optional>

#include "store/tenant_scope.h"
#include "work/access.h"

namespace vorandell::work {

struct Completion {
  std::int64_t itemId = 0;
  Kind kind = Kind::Task;
  std::optional<std::int64_t> dueAt;  // the due instant of the occurrence completed
  std::int64_t actorId = 0;
  std::optional<std::int64_t> assigneeId, groupId, teamId;  // as they were at completion
};

// Logs a completion at the service's "now".
void logCompletion(store::TenantScope& scope, const Completion& completion);
// Reopening undoes the item's latest completion, so work done and undone does not count.
void forgetLatestCompletion(store::TenantScope& scope, std::int64_t itemId);

}  // namespace vorandell::work
