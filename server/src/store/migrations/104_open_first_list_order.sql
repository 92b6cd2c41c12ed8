-- The "mine" lists show open items first, then by position; an index in that order lets a page stop
-- after its rows instead of sorting every item of the organisation.
CREATE INDEX work_items_open_first ON work_items(tenant_id, kind, (status NOT IN ('todo', 'in_progress', 'pending')), position, id);
