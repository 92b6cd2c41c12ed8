-- The instant a notification scheduler next has work for an item: its notice (due − lead, or the
-- custom instant) or the next re-notice, for the current occurrence, while the item is open. NULL
-- when nothing is pending. Rows written before this column get it at their next write.
ALTER TABLE work_items ADD COLUMN next_notice_at INTEGER;
CREATE INDEX work_items_next_notice ON work_items(next_notice_at) WHERE next_notice_at IS NOT NULL;

-- The description as plain text (markup dropped, entities decoded), which search matches and
-- anything the service renders uses, instead of the raw rich text.
ALTER TABLE work_items ADD COLUMN description_text TEXT;
UPDATE work_items SET description_text = plain_text(description) WHERE description IS NOT NULL;
