import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import { DEFAULT_TENANT_SETTINGS } from './defaults';
import { orgApi } from './orgApi';
import type { TenantInfo, TenantInfoChanges, TenantSettings, TenantSettingsChanges, WeekDay } from './records';

export interface TenantState {
  info: TenantInfo | null;
  settings: TenantSettings;
  status: 'idle' | 'loading' | 'ready' | 'error';
  saving: boolean;
}

const initial = (): TenantState => ({ info: null, settings: DEFAULT_TENANT_SETTINGS, status: 'idle', saving: false });

export const tenantStore = createStore<TenantState>(initial);

export function useTenant<T>(select: (state: TenantState) => T): T {
  return useStore(tenantStore, select);
}

/** Counts resets, so that a load answered after the session changed does not bring back the old organisation. */
let generation = 0;

export async function loadTenant(): Promise<void> {
  if (tenantStore.getState().status === 'loading') return;
  const started = generation;
  tenantStore.setState({ status: 'loading' });
  try {
    const [settings, info] = await Promise.all([orgApi.readTenantSettings(), orgApi.readTenantInfo()]);
    if (started === generation) tenantStore.setState({ settings, info, status: 'ready' });
  } catch {
    if (started === generation) tenantStore.setState({ status: 'error' });
  }
}

export async function changeTenantInfo(changes: TenantInfoChanges): Promise<TenantInfo> {
  tenantStore.setState({ saving: true });
  try {
    const info = await orgApi.changeTenantInfo(changes);
    tenantStore.setState({ info });
    return info;
  } finally {
    tenantStore.setState({ saving: false });
  }
}

/** A change names only what changed, down to single fields of single days. */
export function mergeTenantSettings(settings: TenantSettings, changes: TenantSettingsChanges): TenantSettings {
  const weeklySchedule = { ...settings.weeklySchedule };
  for (const [day, fields] of Object.entries(changes.weeklySchedule ?? {})) {
    const key = Number(day) as WeekDay;
    weeklySchedule[key] = { ...weeklySchedule[key], ...fields };
  }
  return { weekStartsOn: changes.weekStartsOn ?? settings.weekStartsOn, weeklySchedule };
}

export async function changeTenantSettings(changes: TenantSettingsChanges): Promise<TenantSettings> {
  const kept = tenantStore.getState().settings;
  tenantStore.setState({ settings: mergeTenantSettings(kept, changes), saving: true });
  try {
    const settings = await orgApi.changeTenantSettings(changes);
    tenantStore.setState({ settings });
    return settings;
  } catch (error) {
    tenantStore.setState({ settings: kept });
    throw error;
  } finally {
    tenantStore.setState({ saving: false });
  }
}

export function resetTenant(): void {
  generation += 1;
  tenantStore.setState(initial());
}
