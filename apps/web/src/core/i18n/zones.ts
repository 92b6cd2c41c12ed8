import type { FormatLanguage } from './language';

/**
 * The zone candidates for showing instants, in order of precedence: the
 * user's own override wins over the organisation's zone, which wins over what
 * the server and the session report for the user and the organisation.
 */
export interface ZoneInputs {
  profileOverride: string | null;
  tenant: string | null;
  profile: string | null;
  sessionUser: string | null;
  sessionTenant: string | null;
}

export const NO_ZONES: ZoneInputs = {
  profileOverride: null,
  tenant: null,
  profile: null,
  sessionUser: null,
  sessionTenant: null,
};

const ZONE_PRECEDENCE: readonly (keyof ZoneInputs)[] = [
  'profileOverride',
  'tenant',
  'profile',
  'sessionUser',
  'sessionTenant',
];

export function displayTimeZone(inputs: ZoneInputs, system?: string): string {
  for (const field of ZONE_PRECEDENCE) {
    const zone = inputs[field]?.trim();
    if (zone) return zone;
  }
  // Asked only when nothing else names a zone: every row reads the display zone on each render,
  // and asking the platform costs a new formatter.
  return (system ?? systemZone()).trim() || 'UTC';
}

/**
 * Formatters of one shape, one per zone and made once: screens and reports read thousands of
 * instants in a zone, and a zone conversion through the date library costs a new formatter each
 * time. An unknown zone name reads as UTC, the neutral reading, instead of breaking the screen.
 */
export function zoneFormatters(options: Intl.DateTimeFormatOptions): (zone: string) => Intl.DateTimeFormat {
  const made = new Map<string, Intl.DateTimeFormat>();
  return (zone) => {
    let format = made.get(zone);
    if (!format) {
      try {
        format = new Intl.DateTimeFormat('en-US', { ...options, timeZone: zone });
      } catch {
        format = new Intl.DateTimeFormat('en-US', { ...options, timeZone: 'UTC' });
      }
      made.set(zone, format);
    }
    return format;
  };
}

export function systemZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
  } catch {
    return '';
  }
}

/** Used when the platform cannot list its zones. */
const FALLBACK_ZONES = ['America/Tegucigalpa', 'America/Mexico_City', 'Europe/Madrid'];

export function zoneChoices(): string[] {
  let zones: string[];
  try {
    zones = Intl.supportedValuesOf('timeZone');
  } catch {
    zones = [];
  }
  if (zones.length === 0) zones = FALLBACK_ZONES;
  return zones.includes('UTC') ? [...zones] : ['UTC', ...zones];
}

/** "America/Mexico_City" reads "Mexico City". */
export function zoneName(zone: string): string {
  if (zone === 'UTC') return 'UTC';
  const last = zone.split('/').pop() ?? zone;
  return last.replaceAll('_', ' ');
}

/** The platform's short offset name of the zone at `at` (such as GMT-6), or "" when unknown. */
export function zoneOffsetLabel(zone: string, language: FormatLanguage, at: Date = new Date()): string {
  try {
    const parts = new Intl.DateTimeFormat(language, { timeZone: zone, timeZoneName: 'shortOffset' }).formatToParts(at);
    return parts.find((part) => part.type === 'timeZoneName')?.value ?? '';
  } catch {
    return '';
  }
}

export function zoneLabel(zone: string, language: FormatLanguage, at: Date = new Date()): string {
  const offset = zoneOffsetLabel(zone, language, at);
  return offset ? `${zoneName(zone)} · ${offset}` : zoneName(zone);
}
