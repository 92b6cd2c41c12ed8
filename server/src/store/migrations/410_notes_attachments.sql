-- Notes on tasks, reminders and assignments, and the files attached to notes and checklist items.
--
-- A note's owner is a work item (task or reminder) or an assignment; both references cascade, so
-- deleting the owner takes its notes along, and with them (below) their attachments and stored
-- objects. `author_id` NULL marks a note written by the system.
CREATE TABLE notes (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  owner_kind TEXT NOT NULL CHECK (owner_kind IN ('task', 'reminder', 'task_assignment')),
  work_item_id INTEGER REFERENCES work_items(id) ON DELETE CASCADE,
  assignment_id INTEGER REFERENCES assignments(id) ON DELETE CASCADE,
  body TEXT NOT NULL,
  source TEXT NOT NULL DEFAULT 'app' CHECK (source IN ('app', 'email')),
  author_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK ((owner_kind = 'task_assignment' AND assignment_id IS NOT NULL AND work_item_id IS NULL)
      OR (owner_kind <> 'task_assignment' AND work_item_id IS NOT NULL AND assignment_id IS NULL))
);
CREATE INDEX notes_work_item ON notes(tenant_id, work_item_id, id);
CREATE INDEX notes_assignment ON notes(tenant_id, assignment_id, id);

-- One row per registered file. Size and type are those of the stored object, never a client's
-- word; the organisation's storage use is the sum of these rows.
CREATE TABLE attachments (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  owner_kind TEXT NOT NULL CHECK (owner_kind IN ('note', 'checklist_item')),
  note_id INTEGER REFERENCES notes(id) ON DELETE CASCADE,
  checklist_item_id INTEGER REFERENCES checklist_items(id) ON DELETE CASCADE,
  object_key TEXT NOT NULL UNIQUE REFERENCES objects(key),
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  CHECK ((owner_kind = 'note' AND note_id IS NOT NULL AND checklist_item_id IS NULL)
      OR (owner_kind = 'checklist_item' AND checklist_item_id IS NOT NULL AND note_id IS NULL))
);
CREATE INDEX attachments_note ON attachments(note_id, id);
CREATE INDEX attachments_checklist_item ON attachments(checklist_item_id, id);
CREATE INDEX attachments_tenant ON attachments(tenant_id);

-- An upload address for an attachment is made for one record (`binding`, e.g. "task:12"); only
-- that record may register it, once (`registered_at`), after which it can no longer be rewritten.
ALTER TABLE objects ADD COLUMN binding TEXT;
ALTER TABLE objects ADD COLUMN registered_at INTEGER;
CREATE INDEX objects_unregistered ON objects(created_at) WHERE binding IS NOT NULL AND registered_at IS NULL;

-- Files whose object row is gone. The row goes in the deleting transaction (whatever deleted it:
-- a note, a task, a checklist item); the file is removed once that transaction has committed, so
-- a rolled-back deletion never loses bytes.
CREATE TABLE object_removals (key TEXT PRIMARY KEY);

CREATE TRIGGER attachments_take_their_object AFTER DELETE ON attachments BEGIN
  DELETE FROM objects WHERE key = OLD.object_key;
END;

CREATE TRIGGER objects_queue_file_removal AFTER DELETE ON objects BEGIN
  INSERT OR IGNORE INTO object_removals (key) VALUES (OLD.key);
END;
