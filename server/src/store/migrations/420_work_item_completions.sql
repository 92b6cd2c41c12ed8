-- Every completion of a task or reminder, kept apart from the item: a recurring item moves on to its
-- next occurrence and is open again, so its own row never shows that it was done. The statistics
-- count done work and punctuality from here. The assignee, space and team are those at completion,
-- so work keeps counting for whoever did it after the item is handed on.
CREATE TABLE work_item_completions (
  id INTEGER PRIMARY KEY,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('task', 'reminder')),
  completed_at INTEGER NOT NULL,
  due_at_at_completion INTEGER,
  actor_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  assignee_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  group_id INTEGER REFERENCES spaces(id) ON DELETE SET NULL,
  team_id INTEGER REFERENCES teams(id) ON DELETE SET NULL
);
CREATE INDEX work_item_completions_recent ON work_item_completions(tenant_id, completed_at);
CREATE INDEX work_item_completions_item ON work_item_completions(work_item_id, id);

-- The statistics read a scope's open items by kind, status and due instant.
CREATE INDEX work_items_status_due ON work_items(tenant_id, kind, status, due_at);

-- Items completed before the log existed count once, at the instant they were completed.
INSERT INTO work_item_completions (tenant_id, work_item_id, kind, completed_at, due_at_at_completion, assignee_id,
                                   group_id, team_id)
SELECT tenant_id, id, kind, completed_at, due_at, assignee_id, group_id, team_id
FROM work_items WHERE completed_at IS NOT NULL AND status IN ('done', 'completed');
