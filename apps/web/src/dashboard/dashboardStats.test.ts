import { describe, expect, it } from 'vitest';
import { closingPace, effectiveScope, loadShare, offeredScopes, parseStats, punctualityText, type ActivityDay } from './dashboardStats';
import { plainDate } from './plainDate';

const days = (completed: number[], overdue: number[] = []): ActivityDay[] =>
  completed.map((value, index) => ({ day: `2030-01-${String(index + 1).padStart(2, '0')}`, completed: value, overdue: overdue[index] ?? 0 }));

describe('closing pace', () => {
  it.each([
    ['5 against 4 is +25%', [1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0], 5, 4, 25],
    ['3 against 4 is -25%', [1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0], 3, 4, -25],
    ['equal weeks are +0%', [2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0], 2, 2, 0],
    ['halves round upward', [8, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0], 9, 8, 13],
    ['negative halves round upward too', [8, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0], 7, 8, -12],
    ['no previous completions: no change figure', [0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0], 3, 0, null],
  ])('%s', (_name, series, completed, previous, change) => {
    expect(closingPace(days(series))).toMatchObject({ completed, previous, change, lastWeekStart: 7 });
  });

  it('takes 7 + 3 days from a 10-day series and none before a 7-day one', () => {
    const ten = closingPace(days([1, 1, 1, 0, 0, 0, 0, 0, 0, 2], [0, 0, 0, 1, 0, 0, 0, 0, 0, 2]));
    expect(ten).toEqual({ completed: 2, previous: 3, overdue: 3, change: -33, lastWeekStart: 3 });
    const seven = closingPace(days([1, 1, 1, 1, 1, 1, 1]));
    expect(seven).toMatchObject({ completed: 7, previous: 0, change: null, lastWeekStart: 0 });
    expect(closingPace([])).toMatchObject({ completed: 0, previous: 0, overdue: 0, change: null });
  });
});

describe('reading an answer', () => {
  it('gives every absent or malformed member its default', () => {
    for (const raw of [undefined, null, 'oops', {}, { summary: null, activity: 'x', priority: {}, load: [], upcoming: 3 }]) {
      const stats = parseStats(raw, 'Europe/Madrid', 'personal');
      expect(stats.timezone).toBe('Europe/Madrid');
      expect(Object.values(stats.summary)).toEqual(Array(10).fill(0));
      expect(stats).toMatchObject({ activity: [], priority: [], upcoming: [], load: { dimension: 'space', items: [] } });
    }
  });

  it('keeps what is there and drops entries it cannot show', () => {
    const stats = parseStats(
      {
        timezone: 'America/Lima',
        summary: { overdue: 3, tasksDone: 'many' },
        activity: [{ day: '2030-01-02', completed: 2 }, { day: 'yesterday', completed: 1 }],
        priority: [{ key: 'high', value: 4 }, { key: 'critical', value: 1 }],
        load: { dimension: 'space', items: [{ key: 's1', name: 'Ops', open: 2 }, { name: 'no key' }] },
        upcoming: [{ type: 'task', id: 't1', title: 'T', dueAtUtc: '2030-01-03T10:00:00Z' }, { type: 'note', id: 'n', dueAtUtc: 'x' }],
      },
      'UTC',
      'global',
    );
    expect(stats.timezone).toBe('America/Lima');
    expect(stats.summary).toMatchObject({ overdue: 3, tasksDone: 0 });
    expect(stats.activity).toEqual([{ day: '2030-01-02', completed: 2, overdue: 0 }]);
    expect(stats.priority).toEqual([{ key: 'high', value: 4 }]);
    expect(stats.load.items).toEqual([{ key: 's1', name: 'Ops', color: undefined, avatarUrl: undefined, open: 2, overdue: 0 }]);
    expect(stats.upcoming).toHaveLength(1);
  });

  it('shows a load of another dimension than the scope expects as empty', () => {
    const load = { dimension: 'space', items: [{ key: 's1', name: 'Ops', open: 2, overdue: 1 }] };
    expect(parseStats({ load }, 'UTC', 'team').load).toEqual({ dimension: 'member', items: [] });
    expect(parseStats({ load }, 'UTC', 'personal').load.items).toHaveLength(1);
  });
});

describe('figures on screen', () => {
  it('shows the on-time rate only when it rests on a sample', () => {
    const summary = parseStats({ summary: { punctualityRate: 80, punctualitySample: 0 } }, 'UTC', 'personal').summary;
    expect(punctualityText(summary)).toBe('—');
    expect(punctualityText({ ...summary, punctualitySample: 5 })).toBe('80%');
  });

  it('scales load bars to the largest open count and never divides by zero', () => {
    expect(loadShare(2, [{ open: 4 }, { open: 2 }])).toBe(0.5);
    expect(loadShare(0, [{ open: 0 }, { open: 0 }])).toBe(0);
  });

  it('reads activity days as plain dates, whatever the zone', () => {
    expect(plainDate('2030-03-01').format('MMM D')).toBe('Mar 1');
    expect(plainDate('2030-03-01').date()).toBe(1);
  });
});

describe('scopes by role', () => {
  const profile = (roles: string[], isSuperAdmin = false) => ({ roles, isSuperAdmin, isTenantOwner: roles.includes('tenant_owner') }) as Parameters<typeof offeredScopes>[0];
  it.each([
    [['member'], ['personal']],
    [['manager'], ['personal', 'team']],
    [['admin'], ['personal', 'team', 'global']],
    [['tenant_owner'], ['personal', 'team', 'global']],
  ])('%j sees %j', (roles, scopes) => {
    expect(offeredScopes(profile(roles))).toEqual(scopes);
  });
  it('gives a super administrator every scope and nobody more than personal before the profile is known', () => {
    expect(offeredScopes(profile([], true))).toEqual(['personal', 'team', 'global']);
    expect(offeredScopes(null)).toEqual(['personal']);
  });
  it('falls back to personal when the chosen scope is no longer offered', () => {
    expect(effectiveScope('global', ['personal', 'team'])).toBe('personal');
    expect(effectiveScope('team', ['personal', 'team'])).toBe('team');
  });
});
