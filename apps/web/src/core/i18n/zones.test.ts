import { afterEach, describe, expect, it, vi } from 'vitest';
import { displayTimeZone, NO_ZONES, zoneChoices, zoneLabel, zoneName, zoneOffsetLabel, type ZoneInputs } from './zones';

describe('display time zone', () => {
  const all: ZoneInputs = {
    profileOverride: 'Europe/Madrid',
    tenant: 'America/Tegucigalpa',
    profile: 'America/Bogota',
    sessionUser: 'Asia/Tokyo',
    sessionTenant: 'Australia/Sydney',
  };

  it.each([
    ['every input set: the override wins', all, 'Europe/Madrid'],
    ['override blank: the organisation', { ...all, profileOverride: '   ' }, 'America/Tegucigalpa'],
    ['then the profile zone', { ...all, profileOverride: null, tenant: '' }, 'America/Bogota'],
    ['then the session user', { ...NO_ZONES, sessionUser: 'Asia/Tokyo', sessionTenant: 'Australia/Sydney' }, 'Asia/Tokyo'],
    ['then the session organisation', { ...NO_ZONES, sessionTenant: ' Australia/Sydney ' }, 'Australia/Sydney'],
    ['nothing set: the system zone', NO_ZONES, 'America/Lima'],
  ])('%s', (_case, inputs, expected) => {
    expect(displayTimeZone(inputs, 'America/Lima')).toBe(expected);
  });

  it('falls back to UTC when even the system zone is unknown', () => {
    expect(displayTimeZone(NO_ZONES, '')).toBe('UTC');
  });
});

describe('zone texts', () => {
  it.each([
    ['UTC', 'UTC'],
    ['America/Mexico_City', 'Mexico City'],
    ['America/Argentina/Buenos_Aires', 'Buenos Aires'],
    ['Europe/Madrid', 'Madrid'],
  ])('%s is named %s', (zone, expected) => {
    expect(zoneName(zone)).toBe(expected);
  });

  const winter = new Date('2025-01-15T12:00:00Z');
  it.each([
    ['America/Mexico_City', 'en', 'Mexico City · GMT-6'],
    ['Europe/Madrid', 'es', 'Madrid · GMT+1'],
    ['Asia/Kolkata', 'en', 'Kolkata · GMT+5:30'],
    ['Not/AZone', 'en', 'AZone'],
  ] as const)('%s in %s is labelled %s', (zone, language, expected) => {
    expect(zoneLabel(zone, language, winter)).toBe(expected);
  });

  it('has no offset label for an unknown zone', () => {
    expect(zoneOffsetLabel('Not/AZone', 'es', winter)).toBe('');
  });
});

describe('zone choices', () => {
  afterEach(() => vi.restoreAllMocks());

  it('lists the platform zones with UTC first', () => {
    const zones = zoneChoices();
    expect(zones[0]).toBe('UTC');
    expect(zones).toContain('America/Mexico_City');
    expect(zones.filter((zone) => zone === 'UTC')).toHaveLength(1);
  });

  it('offers three zones and UTC when the platform cannot list them', () => {
    vi.spyOn(Intl, 'supportedValuesOf').mockImplementation(() => {
      throw new RangeError('unsupported');
    });
    expect(zoneChoices()).toEqual(['UTC', 'America/Tegucigalpa', 'America/Mexico_City', 'Europe/Madrid']);
  });
});
