-- The newest time step of an accepted second-factor code: a code of that step or an older one is
-- refused, so a code seen over someone's shoulder (or replayed from a log) cannot be used again.
ALTER TABLE users ADD COLUMN mfa_last_step INTEGER;
-- The local date (YYYY-MM-DD, in the user's zone) of the last daily digest, and its instant (the
-- digest lists assignments made since then). A digest goes out once per local date, whatever
-- restarts or clock moves happen.
ALTER TABLE users ADD COLUMN last_digest_date TEXT;
ALTER TABLE users ADD COLUMN last_digest_at INTEGER;
