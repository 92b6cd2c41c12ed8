-- Brute-force counters (wrong passwords and codes, mails sent), kept across restarts so that
-- restarting the service does not reset an attacker's budget. Keys are stored as SHA-256 only.
CREATE TABLE sign_in_throttle (
  scope TEXT NOT NULL,           -- which counter: accounts, addresses, mails
  key_hash TEXT NOT NULL,        -- SHA-256 (hex) of the counted key, e.g. "login:" + e-mail address
  failures INTEGER NOT NULL,
  window_start INTEGER NOT NULL, -- Unix seconds of the first failure in the current window
  PRIMARY KEY (scope, key_hash)
);
CREATE INDEX sign_in_throttle_window ON sign_in_throttle (scope, window_start);
