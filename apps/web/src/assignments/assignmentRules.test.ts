import { describe, expect, it } from 'vitest';
import { ASSIGNMENT_STATUSES, type AssignmentStatus } from '../work/records';
import { deleteNeedsConfirmation, KeptComments, movesFrom } from './assignmentRules';

describe('movesFrom', () => {
  it('offers the table, in its order, and never a reassignment', () => {
    const offered = Object.fromEntries(ASSIGNMENT_STATUSES.map((status) => [status, movesFrom(status)]));
    expect(offered).toEqual({
      assigned: ['accepted', 'rejected'],
      accepted: ['in_progress', 'rejected'],
      in_progress: ['submitted'],
      submitted: ['approved', 'rejected'],
      approved: [],
      rejected: ['in_progress'],
    });
  });
});

describe('deleteNeedsConfirmation', () => {
  const events = (count: number) => ({ events: Array(count).fill({}) });
  it.each([
    [1, 0, false], // just created, nothing to lose
    [2, 0, true],
    [1, 1, true],
  ])('%d events and %d evidence notes: %s', (eventCount, evidence, expected) => {
    expect(deleteNeedsConfirmation(events(eventCount), evidence)).toBe(expected);
  });
});

describe('KeptComments', () => {
  it('keeps a comment for the same assignment and move only, until forgotten', () => {
    const kept = new KeptComments();
    kept.keep('a1', 'rejected', 'Chapter 2 is missing');
    expect(kept.get('a1', 'rejected')).toBe('Chapter 2 is missing');
    expect(kept.get('a1', 'approved')).toBe('');
    expect(kept.get('a2', 'rejected')).toBe('');
    kept.forget('a1', 'rejected');
    expect(kept.get('a1', 'rejected')).toBe('');
  });
  it('an emptied comment is not kept', () => {
    const kept = new KeptComments();
    kept.keep('a1', 'submitted' as AssignmentStatus, 'x');
    kept.keep('a1', 'submitted', '');
    expect(kept.get('a1', 'submitted')).toBe('');
  });
});
