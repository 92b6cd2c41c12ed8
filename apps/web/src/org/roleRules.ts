import type { Profile, RoleName } from './records';

type RoleHolder = Pick<Profile, 'roles' | 'isSuperAdmin' | 'isTenantOwner'> | null | undefined;

/** What the client offers to whom; the server enforces the real permissions. */
function holdsAny(profile: RoleHolder, roles: readonly RoleName[]): boolean {
  if (!profile) return false;
  return profile.isSuperAdmin || profile.roles.some((role) => roles.includes(role));
}

const supervisors = ['tenant_owner', 'admin', 'manager'] as const;
const administrators = ['tenant_owner', 'admin'] as const;

export const roleRules = {
  administrationArea: (profile: RoleHolder) => holdsAny(profile, supervisors),
  teamScope: (profile: RoleHolder) => holdsAny(profile, supervisors),
  organisationScope: (profile: RoleHolder) => holdsAny(profile, administrators),
  userManager: (profile: RoleHolder) => holdsAny(profile, administrators),
  paymentAccess: (profile: RoleHolder) => holdsAny(profile, administrators),
  organisationEditor: (profile: RoleHolder) => holdsAny(profile, administrators),
  subscriptionOwner: (profile: RoleHolder) => holdsAny(profile, ['tenant_owner']),
  paymentRecorder: (profile: RoleHolder) => holdsAny(profile, []),
  completedSubtaskReopener: (profile: RoleHolder) =>
    Boolean(profile?.isTenantOwner) || holdsAny(profile, ['admin']),
} satisfies Record<string, (profile: RoleHolder) => boolean>;

export type RoleRule = keyof typeof roleRules;
