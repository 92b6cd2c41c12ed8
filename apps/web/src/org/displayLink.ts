import { applyDisplayPreferences, useDisplaySettings } from '../core/i18n';
import { applyLookPreferences } from '../core/theme';
import { sessionStore, type SessionState } from '../core/session/sessionStore';
import { profileStore, type ProfileState } from './profileStore';
import { tenantStore, type TenantState } from './tenantStore';

function fromSession(state: SessionState) {
  useDisplaySettings.getState().setZones({
    sessionUser: state.user?.timezone ?? null,
    sessionTenant: state.tenantTimezone,
  });
}

function fromProfile(state: ProfileState, previous?: ProfileState) {
  if (state.profile !== previous?.profile) {
    useDisplaySettings.getState().setZones({
      profileOverride: state.profile?.timezoneOverride ?? null,
      profile: state.profile?.timezone ?? null,
    });
  }
  if (state.status === 'ready' && (state.preferences !== previous?.preferences || previous.status !== 'ready')) {
    void applyDisplayPreferences(state.preferences);
    applyLookPreferences(state.preferences);
  }
}

function fromTenant(state: TenantState) {
  const display = useDisplaySettings.getState();
  display.setZones({ tenant: state.info?.timezone ?? null });
  display.setWeekStart(state.settings.weekStartsOn);
}

/** Feeds the display settings (zone, week start, language, formats) and the look from the session and the records. */
export function followDisplayRecords(): () => void {
  fromSession(sessionStore.getState());
  fromProfile(profileStore.getState());
  fromTenant(tenantStore.getState());
  const stops = [
    sessionStore.subscribe((state, previous) => {
      if (state.user !== previous.user || state.tenantTimezone !== previous.tenantTimezone) fromSession(state);
    }),
    profileStore.subscribe((state, previous) => fromProfile(state, previous)),
    tenantStore.subscribe((state, previous) => {
      if (state.info !== previous.info || state.settings !== previous.settings) fromTenant(state);
    }),
  ];
  return () => stops.forEach((stop) => stop());
}
