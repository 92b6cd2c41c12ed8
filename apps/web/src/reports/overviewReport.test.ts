import { describe, expect, it } from 'vitest';
import { nameList, overviewReport, parseBreakdown, rate } from './overviewReport';
import type { SummaryTableData } from './sections';
import { testContext } from './test-context';

const figures = { assigned: 5, completed: 4, pending: 1, overdue: 0, complianceRate: 80 };
const answer = (breakdown: unknown) => ({ summary: {}, breakdown });
const fullBreakdown = {
  summary: { ...figures, punctualityRate: 75, punctualitySample: 4, spaces: 2, members: 6, unassigned: 3 },
  spaces: [
    { ...figures, name: 'Ops', members: ['Ana', 'Ben', 'Cy', 'Di', 'Ed', 'Flo'].map((name) => ({ name })), unassigned: 1 },
    { ...figures, assigned: 0, name: null, members: [], unassigned: 2 },
  ],
  members: [],
  upcoming: [{ dueAtUtc: '2026-01-06T05:30:00Z', type: 'reminder', title: 'Call', assigneeName: null, spaceName: null }],
};

describe('overview report', () => {
  it.each([
    [[], 'none'],
    [[null, ''], 'none'],
    [['A', 'B', 'C', 'D'], 'A, B, C, D'],
    [['A', null, 'B', 'C', 'D', 'E', 'F'], 'A, B, C, D +2'],
  ])('names %j read %j', (names, expected) => {
    expect(nameList(names, 'none')).toBe(expected);
  });

  it('prints a rate only when its basis is above zero', () => {
    expect(rate(80, 0)).toBe('—');
    expect(rate(0, 3)).toBe('0%');
  });

  it('reads no breakdown as a failure', () => {
    expect(parseBreakdown({ summary: {} })).toBeNull();
    expect(parseBreakdown(null)).toBeNull();
    expect(parseBreakdown(answer({ summary: {} }))).toMatchObject({ spaces: [], members: [], upcoming: [] });
  });

  it('lays out the KPIs, the note and the tables, with No data for an empty list', () => {
    const breakdown = parseBreakdown(answer(fullBreakdown))!;
    const [header, kpis, spaces, members, upcoming] = overviewReport(breakdown, 'global', testContext());
    expect(header!.data).toMatchObject({ title: 'Resumen ejecutivo', scopeLabel: 'Alcance', scope: 'Toda la organización', generatedAt: '5 de Enero de 2026, 3:04 PM' });
    expect(kpis!.data).toEqual({
      cards: [
        { title: 'Asignados', value: 5 },
        { title: 'Completados', value: 4 },
        { title: 'Pendientes', value: 1 },
        { title: 'Vencidos', value: 0 },
        { title: 'Cumplimiento', value: '80%' },
        { title: 'Puntualidad', value: '75%' },
      ],
      note: 'Espacios: 2  ·  Usuarios: 6  ·  Sin asignar: 3  ·  Puntualidad: últimos 30 días',
    });
    const spaceRows = (spaces!.data as SummaryTableData).rows as Record<string, unknown>[];
    expect(spaceRows[0]).toMatchObject({ space: 'Ops', users: 'Ana, Ben, Cy, Di +2', compliance: '80%', unassigned: 1 });
    expect(spaceRows[1]).toMatchObject({ space: 'Sin espacio', users: 'Sin asignar', compliance: '—' });
    const memberTable = members!.data as SummaryTableData;
    expect(memberTable.rows).toEqual([Object.fromEntries(memberTable.columns.map((column, index) => [column.key, index === 0 ? 'Sin datos' : '—']))]);
    expect(memberTable.columns.filter((column) => column.type === 'number').map((column) => column.key)).toEqual(['assigned', 'completed', 'pending', 'overdue']);
    expect((upcoming!.data as SummaryTableData).rows[0]).toEqual({ dueDate: expect.stringMatching(/^5 ene\.? 2026, 11:30 PM$/), type: 'Recordatorio', title: 'Call', responsible: 'Sin asignar', space: 'Sin espacio' });
  });

  it('reads member spaces by the same rule, an unnamed space as No space, and the status label', () => {
    const breakdown = parseBreakdown(
      answer({ ...fullBreakdown, members: [{ ...figures, name: 'Ana', spaces: [{ name: null }, { name: 'Ops' }], punctualityRate: 90, punctualitySample: 0, status: 'partial' }] }),
    )!;
    const rows = (overviewReport(breakdown, 'team', testContext({ language: 'en' }))[3]!.data as SummaryTableData).rows;
    expect(rows[0]).toMatchObject({ member: 'Ana', spaces: 'No space, Ops', punctuality: '—', status: 'Partial' });
  });
});
