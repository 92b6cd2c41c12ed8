import { describe, expect, it } from 'vitest';
import { ICON_NAMES, ICONS, type IconName } from './icons';

/** Names that mean the same thing and so share one glyph. */
const SHARED: IconName[][] = [
  ['nav.reminders', 'notification.active', 'module.reminders', 'settings.notifications'],
  ['nav.tasks', 'module.tasks'],
  ['nav.calendar', 'view.calendar'],
  ['nav.groups', 'group.work'],
  ['nav.teams', 'module.crm'],
  ['nav.reports', 'module.clm', 'module.reports'],
  ['nav.users', 'module.hrm'],
  ['action.info', 'state.info'],
  ['action.complete', 'state.success'],
  ['action.tune', 'settings.general'],
  ['action.milestone', 'priority.flag'],
  ['notification.bell', 'state.empty'],
];

describe('icon names', () => {
  it('has all 111 names', () => {
    expect(ICON_NAMES).toHaveLength(111);
  });

  it('gives names of one meaning the same glyph and every other name its own', () => {
    const groupOf = new Map(SHARED.flatMap((group) => group.map((name) => [name, group[0]!] as const)));
    const byGlyph = new Map<unknown, Set<string>>();
    for (const name of ICON_NAMES) {
      const owner = groupOf.get(name) ?? name;
      const owners = byGlyph.get(ICONS[name]) ?? new Set<string>();
      owners.add(owner);
      byGlyph.set(ICONS[name], owners);
    }
    const clashes = [...byGlyph.values()].filter((owners) => owners.size > 1).map((owners) => [...owners]);
    expect(clashes).toEqual([]);
    for (const group of SHARED) expect(new Set(group.map((name) => ICONS[name])).size).toBe(1);
  });
});
