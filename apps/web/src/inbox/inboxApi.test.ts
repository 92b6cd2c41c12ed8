import { describe, expect, it } from 'vitest';
import { entryAddress, stateChip, type InboxEntry, type InboxPage } from './inboxApi';
import { joinInboxPages } from './useInbox';

const entry = (entityType: string, entityPublicId: string): InboxEntry => ({
  entityType,
  entityPublicId,
  title: entityPublicId,
  state: 'pending',
  dueAtUtc: null,
  groupName: null,
  teamName: null,
  voiceNoteCount: 0,
  attachmentCount: 0,
  progress: null,
});
const page = (...items: InboxEntry[]): InboxPage => ({ items, counts: { overdue: 0, today: 0, week: 0, noDate: 0, total: items.length } });

describe('inbox entries', () => {
  it.each([
    ['due_soon', 'inbox.state.dueSoon', 'warning'],
    ['acknowledged', 'inbox.state.acknowledged', 'secondary'],
    ['overdue', 'inbox.state.overdue', 'error'],
    // A state this client does not know, or a name inherited from Object, reads as pending.
    ['escalated', 'inbox.state.pending', 'default'],
    ['constructor', 'inbox.state.pending', 'default'],
  ])('the state %s shows as %s', (state, labelKey, color) => {
    expect(stateChip(state)).toEqual({ labelKey, color });
  });

  it('opens a task in the task screen and anything else as a reminder, with the id encoded', () => {
    expect(entryAddress(entry('task', 'a/b c'))).toBe('/tasks?taskId=a%2Fb%20c');
    expect(entryAddress(entry('reminder', 'r1'))).toBe('/reminders?reminderId=r1');
    expect(entryAddress(entry('note', 'n1'))).toBe('/reminders?reminderId=n1');
  });

  it('keeps each entry once across pages, in page order, telling kinds apart', () => {
    const joined = joinInboxPages({ pages: [page(entry('task', '1'), entry('reminder', '1')), page(entry('task', '1'), entry('task', '2'))], pageParams: [undefined, 'c1'] });
    expect(joined.map((item) => `${item.entityType}:${item.entityPublicId}`)).toEqual(['task:1', 'reminder:1', 'task:2']);
  });
});
