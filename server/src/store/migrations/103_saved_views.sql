-- Saved views: a user's named configurations of the task or reminder screen. `config` is kept as
-- the exact JSON text the client sent, because the client compares configurations by their text.
CREATE TABLE saved_views (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  scope TEXT NOT NULL CHECK (scope IN ('reminders', 'tasks')),
  name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 100),
  is_default INTEGER NOT NULL DEFAULT 0,
  config TEXT NOT NULL CHECK (length(CAST(config AS BLOB)) <= 8192),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX saved_views_owner ON saved_views(tenant_id, owner_id, scope, id);
-- At most one default per owner and scope, whatever the order of writes.
CREATE UNIQUE INDEX saved_views_one_default ON saved_views(owner_id, scope) WHERE is_default = 1;
