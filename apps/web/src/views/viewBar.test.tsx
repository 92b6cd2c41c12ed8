import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../core/i18n/setup';
import { AppThemeProvider } from '../core/theme/AppThemeProvider';
import { DialogStackProvider } from '../core/ui/dialog-stack';
import { orgApi } from '../org/orgApi';
import { profileStore } from '../org/profileStore';
import { DEFAULT_PREFERENCES } from '../org/defaults';
import type { Profile } from '../org/records';
import { savedViewsApi, viewConfig, type SavedView } from './savedViews';
import { useViewState } from './useViewState';
import { ViewBar } from './ViewBar';
import { ViewControls } from './ViewControls';

let stored: SavedView[];

function Screen() {
  const state = useViewState('tasks');
  return (
    <>
      <ViewControls types={['list', 'board']} type={state.config.type} groupBy={state.config.groupBy} onType={state.setType} onGroupBy={state.setGroupBy} />
      <ViewBar state={state} />
      <output aria-label="config">{`${state.config.type}/${state.config.groupBy}`}</output>
    </>
  );
}

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <AppThemeProvider>
        <DialogStackProvider>
          <Screen />
        </DialogStackProvider>
      </AppThemeProvider>
    </QueryClientProvider>,
  );
}

const config = () => screen.getByLabelText('config').textContent;

beforeEach(async () => {
  await changeLanguage('es');
  vi.restoreAllMocks();
  stored = [
    { publicId: 'v1', scope: 'tasks', name: 'Por prioridad', isDefault: true, config: viewConfig({ type: 'board', groupBy: 'priority' }) },
    { publicId: 'v2', scope: 'tasks', name: 'Compartida', isDefault: false, isOwner: false, config: viewConfig({ type: 'list', groupBy: 'team' }) },
  ];
  vi.spyOn(savedViewsApi, 'list').mockImplementation(async () => [...stored]);
  vi.spyOn(savedViewsApi, 'create').mockImplementation(async (body) => {
    const view = { publicId: 'v3', ...body, isOwner: true };
    stored.push(view);
    return view;
  });
  vi.spyOn(orgApi, 'changePreferences').mockImplementation(async (changes) => ({ ...DEFAULT_PREFERENCES, ...changes }));
  profileStore.setState({ status: 'ready', profile: {} as Profile, preferences: { ...DEFAULT_PREFERENCES, activeViews: { reminders: 'r9' } } });
});

describe('view bar', { timeout: 20_000 }, () => {
  it('restores the default view, marks a change unsaved, and saves it as a new selected view', async () => {
    show();
    expect(await screen.findByRole('tab', { name: 'Por prioridad', selected: true })).toBeInTheDocument();
    expect(config()).toBe('board/priority');
    expect(screen.getByRole('button', { name: 'Guardar como vista' })).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Lista' }));
    expect(screen.getByRole('button', { name: 'Sin guardar' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Tablero' }));
    expect(screen.getByRole('button', { name: 'Guardar como vista' })).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Lista' }));
    await userEvent.click(screen.getByRole('button', { name: 'Sin guardar' }));
    const dialog = screen.getByRole('dialog', { name: 'Guardar vista' });
    await userEvent.type(within(dialog).getByRole('textbox', { name: /Nombre de la vista/ }), '  Mi lista ');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Guardar' }));
    expect(vi.mocked(savedViewsApi.create).mock.calls[0]![0]).toMatchObject({ scope: 'tasks', name: 'Mi lista', isDefault: false, config: { type: 'list', groupBy: 'priority' } });
    expect(await screen.findByRole('tab', { name: 'Mi lista', selected: true })).toBeInTheDocument();
    // The other screen's remembered view is kept: the whole map is sent.
    expect(vi.mocked(orgApi.changePreferences)).toHaveBeenLastCalledWith({ activeViews: { reminders: 'r9', tasks: 'v3' } });
  });

  it('"Current view" goes back to the screen default; a view not owned offers no changes', async () => {
    show();
    await screen.findByRole('tab', { name: 'Por prioridad', selected: true });
    await userEvent.click(screen.getByRole('tab', { name: 'Vista actual' }));
    expect(config()).toBe('list/status');
    expect(vi.mocked(orgApi.changePreferences)).toHaveBeenLastCalledWith({ activeViews: { reminders: 'r9', tasks: '' } });

    await userEvent.click(screen.getByRole('tab', { name: 'Compartida' }));
    await userEvent.click(screen.getByRole('button', { name: 'Gestionar vistas' }));
    const menu = screen.getByRole('menu');
    expect(within(menu).queryByRole('menuitem', { name: 'Renombrar vista' })).toBeNull();
    expect(within(menu).getByRole('menuitem', { name: 'Gestionar vistas' })).toBeInTheDocument();
  });
});
