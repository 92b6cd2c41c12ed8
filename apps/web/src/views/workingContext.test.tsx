import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation, useNavigate } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_PREFERENCES } from '../org/defaults';
import { orgApi } from '../org/orgApi';
import { profileStore } from '../org/profileStore';
import type { Profile } from '../org/records';
import { spacesApi, type Space } from '../org/spaces/spaces';
import { teamsApi, type Team } from '../org/teams/teams';
import { useWorkingContext } from './workingContext';

function Probe() {
  const context = useWorkingContext();
  const location = useLocation();
  const navigate = useNavigate();
  return (
    <>
      <output aria-label="address">{location.search}</output>
      <button onClick={() => navigate('/tasks?groupId=s2&view=board')}>move</button>
      <button onClick={context.clearSpace}>clear space</button>
    </>
  );
}

function show(address: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[address]}>
        <Probe />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const stored = () => vi.mocked(orgApi.changePreferences).mock.calls.map(([changes]) => changes.activeContext);

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.spyOn(spacesApi, 'list').mockResolvedValue([{ publicId: 's1' }, { publicId: 's2' }] as Space[]);
  vi.spyOn(teamsApi, 'list').mockResolvedValue([]);
  vi.spyOn(orgApi, 'changePreferences').mockImplementation(async (changes) => ({ ...DEFAULT_PREFERENCES, ...changes }));
  profileStore.setState({
    status: 'ready',
    profile: {} as Profile,
    preferences: { ...DEFAULT_PREFERENCES, activeContext: { groupId: 's1', teamId: 'gone', view: 'board' } },
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('working context', () => {
  it('restores what still exists, stores a change a second after it, and flushes a pending one on closing', async () => {
    const { unmount } = show('/tasks');
    expect(await screen.findByText('?groupId=s1&view=board')).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(1500));
    vi.mocked(orgApi.changePreferences).mockClear();

    act(() => screen.getByText('move').click());
    await act(() => vi.advanceTimersByTimeAsync(900));
    expect(stored()).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(stored()).toEqual([{ groupId: 's2', teamId: null, view: 'board' }]);

    act(() => screen.getByText('clear space').click());
    expect(stored().at(-1)).toEqual({ groupId: null, teamId: null, view: 'board' });
    await act(() => vi.advanceTimersByTimeAsync(1500));
    expect(stored()).toHaveLength(2);

    act(() => screen.getByText('move').click());
    unmount();
    expect(stored()).toHaveLength(3);
    expect(stored().at(-1)).toEqual({ groupId: 's2', teamId: null, view: 'board' });
  });

  it('never restores over a space named in the address', async () => {
    vi.mocked(teamsApi.list).mockResolvedValue([{ publicId: 't9' }] as Team[]);
    show('/tasks?teamId=t9');
    await act(() => vi.advanceTimersByTimeAsync(100));
    expect(screen.getByLabelText('address')).toHaveTextContent('?teamId=t9');
  });

  it('drops a space or team the address names once it is known not to exist', async () => {
    show('/tasks?groupId=deleted&teamId=gone&view=board');
    expect(await screen.findByText('?view=board')).toBeInTheDocument();
  });
});
