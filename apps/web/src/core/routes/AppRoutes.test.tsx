import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter, useLocation } from 'react-router';
import '../i18n';
import { changeLanguage } from '../i18n';
import { profileStore } from '../../org/profileStore';
import type { Profile, RoleName } from '../../org/records';
import { sessionStore } from '../session/sessionStore';
import { AppRoutes } from './AppRoutes';

// The route table is under test, not the landing screen: its charts take long to load here.
vi.mock('../../dashboard/DashboardScreen', () => ({ DashboardScreen: () => null }));

vi.mock('../../org/orgApi', () => ({
  orgApi: { readProfile: vi.fn(() => Promise.reject(new Error('offline'))) },
}));

function CurrentAddress() {
  const location = useLocation();
  return <output aria-label="address">{`${location.pathname}${location.search}`}</output>;
}

function signedInAs(roles: RoleName[] | null) {
  sessionStore.setState(
    roles === null
      ? { status: 'unauthenticated', accessToken: null, user: null }
      : { status: 'authenticated', accessToken: 'token', user: { publicId: 'u1', name: 'Ana Ruiz', email: 'ana@example.com' } },
  );
  profileStore.setState({
    status: roles === null ? 'idle' : 'ready',
    profile: roles === null ? null : ({ roles, isSuperAdmin: false, isTenantOwner: false, preferences: {} } as unknown as Profile),
  });
}

// Signed-in routes load the frame's chunk first, which takes a while on a busy machine.
const LOADING = { timeout: 15_000 };

describe('route table', { timeout: 30_000 }, () => {
  beforeEach(async () => {
    await changeLanguage('en');
  });

  it.each<[string, RoleName[] | null, string, string]>([
    ['signed out, a signed-in screen', null, '/tasks', '/login'],
    ['signed out, an unknown path', null, '/no/such/place', '/login'],
    ['signed in, an unknown path', ['member'], '/no/such/place', '/dashboard'],
    ['signed in, the root', ['member'], '/', '/dashboard'],
    ['a member asking for /groups', ['member'], '/groups', '/dashboard'],
    ['an administrator asking for /groups', ['admin'], '/groups', '/admin/spaces'],
    ['a manager asking for /users', ['manager'], '/users', '/admin/users'],
    ['a manager asking for /admin', ['manager'], '/admin', '/admin/spaces'],
    ['an old payment link', ['tenant_owner'], '/billing?invoice=A 1', '/settings?section=payments&payment=A%201'],
    ['a public screen while signed in', ['member'], '/mfa', '/mfa'],
  ])('%s', async (_case, roles, path, landing) => {
    signedInAs(roles);
    render(
      <MemoryRouter initialEntries={[path]}>
        <AppRoutes />
        <CurrentAddress />
      </MemoryRouter>,
    );
    expect(await screen.findByText(landing, { selector: 'output' }, LOADING)).toBeInTheDocument();
  });

  it('sends a user whose profile cannot be loaded away from the administration area', async () => {
    signedInAs(['admin']);
    profileStore.setState({ status: 'idle', profile: null });
    render(
      <MemoryRouter initialEntries={['/admin/teams']}>
        <AppRoutes />
        <CurrentAddress />
      </MemoryRouter>,
    );
    expect(await screen.findByText('/dashboard', { selector: 'output' }, LOADING)).toBeInTheDocument();
  });
});
