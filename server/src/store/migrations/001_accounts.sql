-- Organisations, their users and roles.
CREATE TABLE tenants (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  timezone TEXT,
  language TEXT NOT NULL DEFAULT 'es',
  language_configured INTEGER NOT NULL DEFAULT 0,
  logo_url TEXT,
  settings_json TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL
);

CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  email TEXT NOT NULL UNIQUE,             -- stored trimmed and lower-cased
  name TEXT NOT NULL,
  password_hash TEXT,                     -- argon2id string; NULL until a password is set
  email_verified_at INTEGER,
  is_super_admin INTEGER NOT NULL DEFAULT 0,
  is_tenant_owner INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 1,      -- 1 active, 0 deactivated
  phone TEXT,
  locale TEXT,
  avatar_url TEXT,
  timezone_override TEXT,
  preferences_json TEXT NOT NULL DEFAULT '{}',
  mfa_enabled INTEGER NOT NULL DEFAULT 0,
  mfa_secret TEXT,                        -- sealed with the data folder's MFA key
  mfa_pending_secret TEXT,                -- sealed; set by set-up, moved to mfa_secret by enable
  last_login_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX users_tenant ON users(tenant_id);

CREATE TABLE user_roles (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('tenant_owner', 'admin', 'manager', 'member', 'guest')),
  PRIMARY KEY (user_id, role)
);

-- Sessions: one family per sign-in; each renewal replaces the family's current refresh token.
CREATE TABLE session_families (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  created_at INTEGER NOT NULL,
  last_used_at INTEGER NOT NULL,
  revoked_at INTEGER,
  revoke_reason TEXT
);
CREATE INDEX session_families_user ON session_families(user_id);

CREATE TABLE refresh_tokens (
  id INTEGER PRIMARY KEY,
  family_id INTEGER NOT NULL REFERENCES session_families(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,        -- SHA-256 of the cookie value; the value itself is never stored
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  rotated_at INTEGER
);
CREATE INDEX refresh_tokens_family ON refresh_tokens(family_id);

-- Single-use tokens sent by e-mail or handed out between sign-in steps; stored hashed.
CREATE TABLE auth_tokens (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('verification', 'magic_link', 'mfa')),
  token_hash TEXT NOT NULL UNIQUE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX auth_tokens_user ON auth_tokens(user_id, kind);

CREATE TABLE invitations (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  email TEXT NOT NULL,
  name TEXT,
  role TEXT NOT NULL CHECK (role IN ('tenant_owner', 'admin', 'manager', 'member', 'guest')),
  token_hash TEXT NOT NULL UNIQUE,
  invited_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  accepted_at INTEGER
);
CREATE INDEX invitations_tenant ON invitations(tenant_id, email);

-- Stored objects: the row is written at presign time and completed by the upload.
CREATE TABLE objects (
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  content_type TEXT NOT NULL,
  max_bytes INTEGER NOT NULL,
  is_public INTEGER NOT NULL DEFAULT 0,
  size_bytes INTEGER,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  uploaded_at INTEGER
);
CREATE INDEX objects_tenant ON objects(tenant_id);
