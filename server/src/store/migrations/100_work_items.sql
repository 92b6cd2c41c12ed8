-- Tasks and reminders share one table; `kind` tells them apart and decides which statuses apply.
-- Spaces and teams are created by the organisation migrations (200 and up); SQLite resolves the
-- references when rows are written, by which time every migration has run.
CREATE TABLE work_items (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  kind TEXT NOT NULL CHECK (kind IN ('task', 'reminder')),
  title TEXT NOT NULL,
  description TEXT,
  status TEXT NOT NULL,
  priority TEXT NOT NULL CHECK (priority IN ('low', 'medium', 'high', 'urgent')),
  due_at INTEGER,
  timezone TEXT NOT NULL,
  recurrence_rule TEXT,
  series_start_at INTEGER,              -- DTSTART of the rule; occurrences (and COUNT) are counted from it
  next_occurrence_at INTEGER,           -- the occurrence after due_at; NULL without a rule or once it ends
  notify_lead_minutes INTEGER,
  notify_override INTEGER NOT NULL DEFAULT 0,
  notify_at INTEGER,
  notify_repeat_minutes INTEGER,
  notify_desktop INTEGER NOT NULL DEFAULT 1,
  notify_mobile INTEGER NOT NULL DEFAULT 0,
  notify_email INTEGER NOT NULL DEFAULT 0,
  group_id INTEGER REFERENCES spaces(id) ON DELETE SET NULL,
  team_id INTEGER REFERENCES teams(id) ON DELETE SET NULL,
  assignee_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  position REAL NOT NULL DEFAULT 0,
  checklist_mode TEXT NOT NULL DEFAULT 'free' CHECK (checklist_mode IN ('free', 'sequential', 'custom')),
  created_by INTEGER NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  completed_at INTEGER,
  CHECK ((kind = 'task' AND status IN ('todo', 'in_progress', 'done', 'cancelled', 'archived'))
      OR (kind = 'reminder' AND status IN ('pending', 'completed', 'cancelled')))
);
CREATE INDEX work_items_list ON work_items(tenant_id, kind, position);
CREATE INDEX work_items_creator ON work_items(created_by);
CREATE INDEX work_items_assignee ON work_items(assignee_id);
CREATE INDEX work_items_group ON work_items(group_id);
CREATE INDEX work_items_team ON work_items(team_id);

-- Links to tags by the tag's public id.
CREATE TABLE work_item_tags (
  work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
  tag_public_id TEXT NOT NULL,
  PRIMARY KEY (work_item_id, tag_public_id)
);
CREATE INDEX work_item_tags_tag ON work_item_tags(tag_public_id);

CREATE TABLE checklist_items (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  done INTEGER NOT NULL DEFAULT 0,
  done_at INTEGER,
  done_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  position REAL NOT NULL DEFAULT 0,
  due_at INTEGER,
  notify_lead_minutes INTEGER,
  notify_repeat_minutes INTEGER,
  comment TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX checklist_items_item ON checklist_items(work_item_id, position);

CREATE TABLE checklist_item_assignees (
  checklist_item_id INTEGER NOT NULL REFERENCES checklist_items(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (checklist_item_id, user_id)
);
CREATE INDEX checklist_item_assignees_user ON checklist_item_assignees(user_id);

-- Dependencies name checklist items by public id: a dependency on an item deleted later stays and
-- keeps the dependent item locked, as the checklist shows it.
CREATE TABLE checklist_item_dependencies (
  checklist_item_id INTEGER NOT NULL REFERENCES checklist_items(id) ON DELETE CASCADE,
  depends_on_public_id TEXT NOT NULL,
  PRIMARY KEY (checklist_item_id, depends_on_public_id)
);

CREATE TABLE assignments (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
  assignee_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  status TEXT NOT NULL CHECK (status IN ('assigned', 'accepted', 'in_progress', 'submitted', 'approved', 'rejected')),
  due_at INTEGER,
  comment TEXT,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX assignments_item ON assignments(work_item_id);
CREATE INDEX assignments_assignee ON assignments(assignee_id);

CREATE TABLE assignment_events (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  assignment_id INTEGER NOT NULL REFERENCES assignments(id) ON DELETE CASCADE,
  actor_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  to_status TEXT NOT NULL,
  comment TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX assignment_events_assignment ON assignment_events(assignment_id, id);
