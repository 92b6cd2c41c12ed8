import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_TENANT_SETTINGS } from './defaults';
import { orgApi } from './orgApi';
import { changePreferences, loadProfile, profileStore, resetProfile, settlePreference } from './profileStore';
import type { Profile } from './records';
import { changeTenantSettings, loadTenant, mergeTenantSettings, resetTenant, tenantStore } from './tenantStore';

vi.mock('./orgApi', () => ({
  orgApi: {
    readProfile: vi.fn(),
    changePreferences: vi.fn(),
    readTenantInfo: vi.fn(),
    readTenantSettings: vi.fn(),
    changeTenantSettings: vi.fn(),
  },
}));

const api = vi.mocked(orgApi);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const profile = (preferences: Profile['preferences']): Profile => ({
  name: 'Ana', email: 'ana@example.com', phone: null, locale: null, avatarUrl: null, roles: ['member'],
  isSuperAdmin: false, isTenantOwner: false, mfaEnabled: false, timezone: null, timezoneOverride: null,
  tenantTimezone: 'UTC', preferences,
});

describe('profile store', () => {
  beforeEach(() => {
    vi.resetAllMocks();
    resetProfile();
  });

  it('fills the fields a stored profile lacks with their defaults', async () => {
    api.readProfile.mockResolvedValue(profile({ themeMode: 'dark' }));
    await loadProfile();
    expect(profileStore.getState()).toMatchObject({
      status: 'ready',
      preferences: { themeMode: 'dark', language: 'es', timeFormat: 'auto', digestHour: 7 },
    });
  });

  it('returns to idle when the profile cannot be read', async () => {
    api.readProfile.mockRejectedValue(new Error('down'));
    await loadProfile();
    expect(profileStore.getState()).toMatchObject({ status: 'idle', profile: null });
  });

  it.each([
    ['accepted: the answer replaces the preferences', true, 'en'],
    ['refused: the kept preferences come back', false, 'es'],
  ])('shows a preference change at once; %s', async (_case, accepted, finalLanguage) => {
    const answer = deferred<Partial<Profile['preferences']>>();
    api.changePreferences.mockReturnValue(answer.promise);
    const change = changePreferences({ language: 'en' });
    expect(profileStore.getState()).toMatchObject({ preferences: { language: 'en' }, saving: true });
    if (accepted) answer.resolve({ language: 'en', themeMode: 'light' });
    else answer.reject(new Error('refused'));
    await change.catch(() => undefined);
    expect(profileStore.getState()).toMatchObject({ preferences: { language: finalLanguage }, saving: false });
    expect(api.changePreferences).toHaveBeenCalledWith({ language: 'en' });
  });

  it.each([
    ['the read is answered first, then the change', ['read', 'change'] as const],
    ['the change is answered first, then the read', ['change', 'read'] as const],
  ])('a profile read under way does not undo a preference change: %s', async (_case, order) => {
    const read = deferred<Profile>();
    const saved = deferred<Partial<Profile['preferences']>>();
    api.readProfile.mockReturnValue(read.promise);
    api.changePreferences.mockReturnValue(saved.promise);
    const loading = loadProfile();
    const change = changePreferences({ themeMode: 'dark' });
    for (const step of order) {
      // The read was answered by the server before it saw the change.
      if (step === 'read') read.resolve(profile({ themeMode: 'light', language: 'en' }));
      else saved.resolve({ themeMode: 'dark', language: 'en' });
      await (step === 'read' ? loading : change);
      expect(profileStore.getState().preferences.themeMode).toBe('dark');
    }
    expect(profileStore.getState()).toMatchObject({ status: 'ready', saving: false, preferences: { language: 'en' } });
  });

  it('a read started after a change keeps the change still unanswered on top', async () => {
    const saved = deferred<Partial<Profile['preferences']>>();
    api.changePreferences.mockReturnValue(saved.promise);
    const change = changePreferences({ themeMode: 'dark' });
    api.readProfile.mockResolvedValue(profile({ themeMode: 'light', digestHour: 9 }));
    await loadProfile();
    expect(profileStore.getState().preferences).toMatchObject({ themeMode: 'dark', digestHour: 9 });
    saved.reject(new Error('refused'));
    await change.catch(() => undefined);
    expect(profileStore.getState().preferences).toMatchObject({ themeMode: 'system', digestHour: 9 });
  });

  it('a refused change gives way to a later change of the same field', async () => {
    const first = deferred<Partial<Profile['preferences']>>();
    const second = deferred<Partial<Profile['preferences']>>();
    api.changePreferences.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const one = changePreferences({ themeMode: 'dark' });
    const two = changePreferences({ themeMode: 'light' });
    first.reject(new Error('refused'));
    await one.catch(() => undefined);
    expect(profileStore.getState()).toMatchObject({ preferences: { themeMode: 'light' }, saving: true });
    second.resolve({ themeMode: 'light' });
    await two;
    expect(profileStore.getState()).toMatchObject({ preferences: { themeMode: 'light' }, saving: false });
  });
});

describe('settled preference changes', () => {
  beforeEach(() => {
    vi.resetAllMocks();
    resetProfile();
  });

  const sounds = (volume: number) => ({ enabled: true, volume, events: {} });

  it('sends one change of a field at a time and then only the newest value, whatever the answers say', async () => {
    const first = deferred<Partial<Profile['preferences']>>();
    const second = deferred<Partial<Profile['preferences']>>();
    api.changePreferences.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const failed = vi.fn();
    for (const volume of [0.1, 0.2, 0.3]) settlePreference('notificationSounds', sounds(volume), failed);
    expect(api.changePreferences).toHaveBeenCalledTimes(1);
    expect(profileStore.getState().preferences.notificationSounds.volume).toBe(0.3);
    // The first answer, carrying the old volume, must not move the control back.
    first.resolve({ notificationSounds: sounds(0.1) });
    await vi.waitFor(() => expect(api.changePreferences).toHaveBeenCalledTimes(2));
    expect(profileStore.getState().preferences.notificationSounds.volume).toBe(0.3);
    expect(api.changePreferences).toHaveBeenLastCalledWith({ notificationSounds: sounds(0.3) });
    second.resolve({ notificationSounds: sounds(0.3) });
    await vi.waitFor(() => expect(profileStore.getState().saving).toBe(false));
    expect(profileStore.getState().preferences.notificationSounds.volume).toBe(0.3);
    expect(failed).not.toHaveBeenCalled();
  });

  it('a failure reloads what the server holds instead of restoring an older snapshot', async () => {
    api.changePreferences
      .mockResolvedValueOnce({ dnd: { enabled: true, allowCritical: true, windows: [] } })
      .mockRejectedValueOnce(new Error('refused'));
    api.readProfile.mockResolvedValue(profile({ dnd: { enabled: true, allowCritical: true, windows: [] }, digestHour: 9 }));
    const failed = vi.fn();
    settlePreference('dnd', { enabled: true, allowCritical: true, windows: [] }, failed);
    await vi.waitFor(() => expect(profileStore.getState().saving).toBe(false));
    settlePreference('dnd', { enabled: true, allowCritical: true, windows: [{ start: '22:00', end: '07:00' }] }, failed);
    await vi.waitFor(() => expect(failed).toHaveBeenCalledTimes(1));
    await vi.waitFor(() => expect(profileStore.getState().status).toBe('ready'));
    // The first change succeeded: the reload keeps it, where a snapshot would have switched DND off.
    expect(profileStore.getState().preferences).toMatchObject({ dnd: { enabled: true, windows: [] }, digestHour: 9 });
  });
});

describe('tenant store', () => {
  beforeEach(() => {
    vi.resetAllMocks();
    resetTenant();
  });

  it('merges a change down to single fields of single days', () => {
    const merged = mergeTenantSettings(DEFAULT_TENANT_SETTINGS, { weeklySchedule: { 6: { enabled: true } } });
    expect(merged.weeklySchedule[6]).toEqual({ enabled: true, start: '09:00', end: '13:00' });
    expect(merged.weeklySchedule[1]).toBe(DEFAULT_TENANT_SETTINGS.weeklySchedule[1]);
    expect(merged.weekStartsOn).toBe(1);
  });

  it('sends only the change, shows it at once and restores the settings when refused', async () => {
    const answer = deferred<never>();
    api.changeTenantSettings.mockReturnValue(answer.promise);
    const change = changeTenantSettings({ weeklySchedule: { 6: { enabled: true } } });
    expect(tenantStore.getState().settings.weeklySchedule[6].enabled).toBe(true);
    answer.reject(new Error('refused'));
    await expect(change).rejects.toThrow('refused');
    expect(tenantStore.getState().settings).toBe(DEFAULT_TENANT_SETTINGS);
    expect(api.changeTenantSettings).toHaveBeenCalledWith({ weeklySchedule: { 6: { enabled: true } } });
  });

  it('ends in error when either record fails to load', async () => {
    api.readTenantSettings.mockResolvedValue(DEFAULT_TENANT_SETTINGS);
    api.readTenantInfo.mockRejectedValue(new Error('down'));
    await loadTenant();
    expect(tenantStore.getState().status).toBe('error');
  });
});
