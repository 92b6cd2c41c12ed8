import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { MemoryRouter } from 'react-router';
import { profileStore } from '../../org/profileStore';
import type { Profile, RoleName } from '../../org/records';
import { changeLanguage } from '../i18n';
import { sessionStore } from '../session/sessionStore';
import { SideNav } from './SideNav';

function showAt(path: string, roles: RoleName[] = ['member'], collapsed = false) {
  sessionStore.setState({ status: 'authenticated', accessToken: 'token', user: { publicId: 'u1', name: 'Ana María Ruiz', email: 'ana@example.com' } });
  profileStore.setState({ status: 'ready', profile: { roles, isSuperAdmin: false, isTenantOwner: false, preferences: {} } as unknown as Profile });
  render(
    <MemoryRouter initialEntries={[path]}>
      <SideNav collapsed={collapsed} />
    </MemoryRouter>,
  );
}

const current = () => screen.queryAllByRole('link').filter((link) => link.getAttribute('aria-current') === 'page').map((link) => link.textContent);

beforeEach(async () => {
  await changeLanguage('en');
});
afterEach(cleanup);

describe('side navigation', () => {
  it.each([
    ['/tasks', ['Tasks']],
    ['/tasks/x', ['Tasks']],
    ['/tasksx', []],
    ['/admin/teams', ['Administration']],
  ])('on %s the selected entry is %j', (path, selected) => {
    showAt(path, ['manager']);
    expect(current()).toEqual(selected);
  });

  it.each([
    [['member'] as RoleName[], false],
    [['manager'] as RoleName[], true],
    [['admin'] as RoleName[], true],
  ])('roles %j see the administration entry: %s', (roles, shown) => {
    showAt('/dashboard', roles);
    expect(screen.queryByRole('link', { name: 'Administration' }) !== null).toBe(shown);
  });

  it('collapsed, entries keep their names for assistive technology and the card shows initials', () => {
    showAt('/dashboard', ['member'], true);
    expect(screen.getByRole('link', { name: 'Tasks' })).toBeInTheDocument();
    expect(screen.queryByText('ana@example.com')).toBeNull();
    expect(screen.getByRole('button', { name: 'Ana María Ruiz' })).toHaveTextContent('AM');
  });
});
