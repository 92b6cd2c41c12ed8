import { describe, expect, it } from 'vitest';
import type { RoleName } from './records';
import { roleRules, type RoleRule } from './roleRules';

const profile = (roles: RoleName[], flags: { isSuperAdmin?: boolean; isTenantOwner?: boolean } = {}) => ({
  roles,
  isSuperAdmin: flags.isSuperAdmin ?? false,
  isTenantOwner: flags.isTenantOwner ?? false,
});

const allRules = Object.keys(roleRules) as RoleRule[];

describe('role rules', () => {
  it.each<[string, ReturnType<typeof profile> | null, RoleRule[]]>([
    ['super administrator without roles', profile([], { isSuperAdmin: true }), allRules],
    ['owner', profile(['tenant_owner'], { isTenantOwner: true }), [
      'administrationArea', 'teamScope', 'organisationScope', 'userManager', 'paymentAccess',
      'organisationEditor', 'subscriptionOwner', 'completedSubtaskReopener',
    ]],
    ['owner flag without the role', profile([], { isTenantOwner: true }), ['completedSubtaskReopener']],
    ['admin', profile(['admin']), [
      'administrationArea', 'teamScope', 'organisationScope', 'userManager', 'paymentAccess',
      'organisationEditor', 'completedSubtaskReopener',
    ]],
    ['manager', profile(['manager']), ['administrationArea', 'teamScope']],
    ['member', profile(['member']), []],
    ['guest', profile(['guest']), []],
    ['member and manager', profile(['member', 'manager']), ['administrationArea', 'teamScope']],
    ['no profile loaded', null, []],
  ])('%s', (_case, holder, passes) => {
    const passed = allRules.filter((rule) => roleRules[rule](holder));
    expect(passed.sort()).toEqual([...passes].sort());
  });
});
