-- Tags of an organisation, shared by its tasks and reminders. `name_key` is the name folded to
-- lower case, so two tags whose names differ only in letter case cannot exist side by side.
CREATE TABLE tags (
  id INTEGER PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  tenant_id INTEGER NOT NULL REFERENCES tenants(id),
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  color TEXT CHECK (color IS NULL OR color GLOB '#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]'),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (tenant_id, name_key)
);

-- Links used to name tags by public id alone, with no record behind them. Each distinct id of an
-- organisation becomes a tag named after it (ids differing only in case become one tag); the first
-- organisation to use an id keeps it as the tag's public id, any other gets a fresh one.
CREATE TEMP TABLE legacy_tags AS
SELECT DISTINCT w.tenant_id AS tenant_id, x.tag_public_id AS old_id
FROM work_item_tags x JOIN work_items w ON w.id = x.work_item_id;

INSERT OR IGNORE INTO tags (public_id, tenant_id, name, name_key, color, created_at, updated_at)
SELECT CASE WHEN l.tenant_id = (SELECT MIN(o.tenant_id) FROM legacy_tags o WHERE o.old_id = l.old_id)
            THEN l.old_id
            ELSE lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) ||
                       '-8' || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))
       END,
       l.tenant_id, l.old_id, lower(l.old_id), NULL, CAST(strftime('%s', 'now') AS INTEGER),
       CAST(strftime('%s', 'now') AS INTEGER)
FROM legacy_tags l ORDER BY l.tenant_id, l.old_id;

CREATE TABLE item_tag_links (
  work_item_id INTEGER NOT NULL REFERENCES work_items(id) ON DELETE CASCADE,
  tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
  PRIMARY KEY (work_item_id, tag_id)
);
INSERT OR IGNORE INTO item_tag_links (work_item_id, tag_id)
SELECT x.work_item_id, t.id
FROM work_item_tags x JOIN work_items w ON w.id = x.work_item_id
JOIN tags t ON t.tenant_id = w.tenant_id AND t.name_key = lower(x.tag_public_id);

DROP TABLE legacy_tags;
DROP TABLE work_item_tags;
ALTER TABLE item_tag_links RENAME TO work_item_tags;
CREATE INDEX work_item_tags_tag ON work_item_tags(tag_id);
