-- What each stored object is for, set when its upload address is made. Clean-up of unreferenced
-- objects may only ever take attachment uploads: avatars and logos have no attachment row by
-- nature, and an object whose purpose is unknown is never deleted.
ALTER TABLE objects ADD COLUMN purpose TEXT CHECK (purpose IN ('attachment', 'avatar', 'logo'));

-- Objects stored before the purpose was recorded: attachment uploads are those made for a record;
-- pictures in use are recognised by the address that points at them. The rest stay unknown.
UPDATE objects SET purpose = 'attachment' WHERE binding IS NOT NULL;
UPDATE objects SET purpose = 'avatar'
  WHERE purpose IS NULL AND EXISTS (SELECT 1 FROM users u WHERE u.avatar_url LIKE '%/objects/' || objects.key);
UPDATE objects SET purpose = 'logo'
  WHERE purpose IS NULL AND EXISTS (SELECT 1 FROM tenants t WHERE t.logo_url LIKE '%/objects/' || objects.key);

CREATE INDEX objects_tenant_purpose ON objects(tenant_id, purpose, created_at);
