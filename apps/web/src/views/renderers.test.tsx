import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../core/i18n/setup';
import { AppThemeProvider } from '../core/theme/AppThemeProvider';
import { TableView } from './TableView';
import { TimelineView } from './TimelineView';
import type { ViewItem } from './viewItem';

const item = (id: string, changes: Partial<ViewItem> = {}): ViewItem => ({
  id, title: id, subtitle: null, dueAt: null, status: 'todo', priority: 'medium', tags: [], groupId: null, teamId: null,
  assigneeId: null, assigneeName: null, position: 0, done: false, raw: null, ...changes,
});

beforeEach(async () => {
  await changeLanguage('es');
});

describe('table view', { timeout: 20_000 }, () => {
  it('sorts by a sortable header both ways, and its buttons do not also open the row', async () => {
    const onOpen = vi.fn();
    const onToggleDone = vi.fn();
    render(
      <AppThemeProvider>
        <TableView items={[item('Beta', { priority: 'low' }), item('Alfa', { priority: 'urgent' }), item('Gamma', { priority: 'high' })]} zone="UTC" onOpen={onOpen} onToggleDone={onToggleDone} />
      </AppThemeProvider>,
    );
    const titles = () => screen.getAllByRole('row').slice(1).map((row) => within(row).getAllByRole('cell')[0]!.textContent);
    expect(titles()).toEqual(['Beta', 'Alfa', 'Gamma']);
    await userEvent.click(screen.getByRole('button', { name: 'Prioridad' }));
    expect(titles()).toEqual(['Gamma', 'Beta', 'Alfa']);
    await userEvent.click(screen.getByRole('button', { name: 'Prioridad' }));
    expect(titles()).toEqual(['Alfa', 'Beta', 'Gamma']);

    await userEvent.click(screen.getByRole('button', { name: 'Completar: Beta' }));
    expect(onToggleDone).toHaveBeenCalledTimes(1);
    expect(onOpen).not.toHaveBeenCalled();
    await userEvent.click(screen.getByText('Gamma'));
    expect(onOpen).toHaveBeenCalledWith(expect.objectContaining({ id: 'Gamma' }));
  });
});

describe('timeline view', () => {
  it('creates at 09:00 of a clicked day in the display zone, and opens an item', async () => {
    const onCreate = vi.fn();
    const onOpen = vi.fn();
    render(
      <AppThemeProvider>
        <TimelineView items={[item('Cita', { dueAt: '2025-03-08T10:15:00Z' }), item('Pendiente')]} zone="Europe/Madrid" now={Date.parse('2025-03-08T08:00:00Z')} onOpen={onOpen} onCreate={onCreate} />
      </AppThemeProvider>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'Sáb. 8 Mar' }));
    expect(onCreate).toHaveBeenCalledWith('2025-03-08T08:00:00.000Z');
    expect(screen.getByText('11:15')).toBeInTheDocument();
    await userEvent.click(screen.getByText('Cita'));
    expect(onOpen).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Sin fecha' })).toBeDisabled();
  });
});
