import { http, unwrap } from '../core/api/http';
import type {
  Preferences,
  Profile,
  ProfileChanges,
  TenantInfo,
  TenantInfoChanges,
  TenantSettings,
  TenantSettingsChanges,
} from './records';

export const orgApi = {
  readProfile: () => unwrap<Profile>(http.get('/me')),
  changeProfile: (changes: ProfileChanges) => unwrap<Profile>(http.patch('/me', changes)),
  changePreferences: (changes: Partial<Preferences>) => unwrap<Partial<Preferences>>(http.put('/me/preferences', changes)),
  readTenantInfo: () => unwrap<TenantInfo>(http.get('/tenant')),
  changeTenantInfo: (changes: TenantInfoChanges) => unwrap<TenantInfo>(http.patch('/tenant', changes)),
  presignLogo: (contentType: string) => unwrap<{ uploadUrl: string; publicUrl: string }>(http.post('/tenant/logo/presign', { contentType })),
  readTenantSettings: () => unwrap<TenantSettings>(http.get('/tenant/settings')),
  changeTenantSettings: (changes: TenantSettingsChanges) =>
    unwrap<TenantSettings>(http.patch('/tenant/settings', changes)),
};
