import { describe, expect, it } from 'vitest';
import type { Reminder, Task } from '../work/records';
import { testContext } from './test-context';
import { reminderKpis, reminderReport, tagNames, taskKpis, taskReport } from './workReports';

const reminder = (status: Reminder['status'], dueAtUtc: string | null, extra: Partial<Reminder> = {}) =>
  ({ publicId: `${status}-${dueAtUtc}`, title: 'R', priority: 'medium', status, dueAtUtc, tags: [], ...extra }) as Reminder;
const task = (status: string, extra: Partial<Task> = {}) =>
  ({ publicId: `${status}-${Math.random()}`, title: 'T', priority: 'high', status, dueAtUtc: null, tags: [], ...extra }) as unknown as Task;
const cards = (data: { cards: { title: string; value: unknown }[] }) => Object.fromEntries(data.cards.map((card) => [card.title, card.value]));

describe('reminder KPIs', () => {
  // Monday 5 January 2026, 3:04 PM in Mexico City (21:04 UTC).
  const context = testContext();

  it('counts cancelled as pending, undated only as pending, and overdue before the start of today', () => {
    const list = [reminder('completed', '2026-01-01T10:00:00Z'), reminder('cancelled', null), reminder('pending', '2026-01-04T18:00:00Z')];
    expect(cards(reminderKpis({ items: list, totalItems: 3 }, context))).toEqual({ Total: 3, Pendientes: 2, Completados: 1, Vencidos: 1, Hoy: 0 });
  });

  it('takes today from the display zone', () => {
    // 05:30 UTC on the 6th is 11:30 PM on the 5th in Mexico City: today there, tomorrow in UTC.
    // 05:59 UTC on the 5th is 11:59 PM on the 4th there: overdue, though the same UTC day as now.
    const list = [reminder('pending', '2026-01-06T05:30:00Z'), reminder('pending', '2026-01-05T05:59:00Z'), reminder('pending', '2026-01-06T06:00:00Z')];
    expect(cards(reminderKpis({ items: list, totalItems: 3 }, context))).toMatchObject({ Vencidos: 1, Hoy: 1, Pendientes: 3 });
    expect(cards(reminderKpis({ items: list, totalItems: 3 }, testContext({ zone: 'UTC' })))).toMatchObject({ Vencidos: 0, Hoy: 1 });
  });

  it('takes Total from the list total and notes how many rows were read when fewer arrived', () => {
    const data = reminderKpis({ items: [reminder('pending', null)], totalItems: 250 }, context);
    expect(cards(data).Total).toBe(250);
    expect(data.note).toBe('1 / 250');
    expect(reminderKpis({ items: [reminder('pending', null)], totalItems: 1 }, context).note).toBeUndefined();
  });
});

describe('task report', () => {
  it('counts each status; an unknown status only in Total, printed raw', async () => {
    const list = [task('todo'), task('in_progress'), task('done'), task('done'), task('cancelled'), task('archived')];
    const sections = await taskReport({ items: list, totalItems: list.length }, testContext());
    expect(cards(sections[1]!.data as never)).toEqual({ Total: 6, 'Por hacer': 1, 'En progreso': 1, Completados: 2, Canceladas: 1 });
    const table = sections[2]!;
    if (table.type !== 'summaryTable') throw new Error('expected a table');
    expect(table.data.title).toBe('Tareas');
    expect(table.data.columns.map((column) => column.label)).toEqual(['Título', 'Vencimiento', 'Prioridad', 'Estado', 'Etiquetas']);
    expect((table.data.rows as Record<string, unknown>[]).map((row) => row.status)).toEqual(['Por hacer', 'En progreso', 'Hecha', 'Hecha', 'Cancelada', 'Archivada']);
    expect(cards(taskKpis({ items: [task('archived')], totalItems: 1 }, testContext()))).toMatchObject({ Total: 1, 'Por hacer': 0 });
    const unknown = await taskReport({ items: [task('blocked')], totalItems: 1 }, testContext());
    expect((unknown[2]!.data as { rows: Record<string, unknown>[] }).rows[0]!.status).toBe('blocked');
  });

  it('prints rows in the report language with short dates in the display zone', async () => {
    const sections = await reminderReport(
      { items: [reminder('pending', '2026-01-06T05:30:00Z', { title: '✅ Revisión → Łódź', priority: 'urgent', tags: [{ publicId: 't', name: 'Ops', color: null }] })], totalItems: 1 },
      testContext({ language: 'en' }),
    );
    expect(sections[0]).toMatchObject({ type: 'pageHeader', data: { title: 'Reminders', organization: 'Acme', generatedAt: 'January 5, 2026, 3:04 PM', generatedBy: 'Ana Pérez' } });
    expect((sections[2]!.data as { rows: unknown[] }).rows[0]).toEqual({ title: '✅ Revisión → Łódź', dueDate: 'Jan 5, 2026, 11:30 PM', priority: 'Urgent', status: 'Pending', tags: 'Ops' });
  });
});

describe('tag names', () => {
  it.each([
    [[{ name: 'A' }, { name: '' }, { name: '  ' }, { name: 'B' }], 'A, B'],
    [[{ name: '' }], '—'],
    [[], '—'],
    [null, '—'],
  ])('%j → %j', (tags, expected) => {
    expect(tagNames(tags as never)).toBe(expected);
  });
});
