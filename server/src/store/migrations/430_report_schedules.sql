-- Reports mailed on a schedule. A slot is a local date and hour in the schedule's zone
-- ("2027-03-28T02"); `last_slot` is the newest one claimed, so a slot runs at most once whatever the
-- clocks or restarts do. `next_run_at` is the instant of the next slot not yet claimed.
CREATE TABLE report_schedules (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  report_type TEXT NOT NULL CHECK (report_type IN ('reminders', 'tasks', 'overview')),
  scope TEXT CHECK (scope IN ('personal', 'team', 'global')),
  frequency TEXT NOT NULL CHECK (frequency IN ('daily', 'weekly', 'monthly')),
  hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 23),
  day_of_week INTEGER CHECK (day_of_week BETWEEN 1 AND 7),
  day_of_month INTEGER CHECK (day_of_month BETWEEN 1 AND 28),
  recipients_json TEXT NOT NULL,
  timezone TEXT NOT NULL,
  is_active INTEGER NOT NULL DEFAULT 1,
  next_run_at INTEGER,
  last_slot TEXT,
  last_run_at INTEGER,
  last_run_status TEXT CHECK (last_run_status IN ('sent', 'failed')),
  last_error TEXT,
  last_manual_run_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX report_schedules_owner ON report_schedules(tenant_id, user_id);
CREATE INDEX report_schedules_due ON report_schedules(is_active, next_run_at);
