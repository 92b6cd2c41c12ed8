/*
 * Adds a row to the completion log and takes an item's newest row out again, so finishing and then
 * reopening leaves no entry behind.
 */
#include "work/completions.h"

#include <string>

#include "util/clock.h"

namespace vorandell::work {

void logCompletion(store::TenantScope& scope, const Completion& c) {
  scope.run("INSERT INTO work_item_completions (tenant_id, work_item_id, kind, completed_at, due_at_at_completion, "
            "actor_id, assignee_id, group_id, team_id) VALUES (:tenant, ?, ?, ?, ?, ?, ?, ?, ?)",
            c.itemId, std::string(infoOf(c.kind).name), util::nowSeconds(), c.dueAt, c.actorId, c.assigneeId,
            c.groupId, c.teamId);
}

// The newest row is the one with the highest id; without any row MAX gives NULL and nothing is
// deleted.
void forgetLatestCompletion(store::TenantScope& scope, std::int64_t itemId) {
  scope.run("DELETE FROM work_item_completions WHERE id = (SELECT MAX(id) FROM work_item_completions "
            "WHERE tenant_id = :tenant AND work_item_id = ?)",
            itemId);
}

}  // namespace vorandell::work
