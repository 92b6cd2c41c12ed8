import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useDisplaySettings } from './display-settings';
import { useDisplayTimeZone, useFormatters } from './hooks';
import { changeLanguage } from './setup';
import { NO_ZONES } from './zones';

function Due() {
  const format = useFormatters();
  const zone = useDisplayTimeZone();
  return (
    <p>
      {format.dateTime('2025-03-07T15:05:00Z', zone)} | {format.zoneLabel(zone)}
    </p>
  );
}

beforeEach(async () => {
  await changeLanguage('en');
  useDisplaySettings.getState().setFormats({ dateFormat: 'auto', timeFormat: 'auto' });
  useDisplaySettings.getState().setZones({ ...NO_ZONES, tenant: 'UTC' });
});
afterEach(cleanup);

describe('visible dates', () => {
  it('re-render when a format, the language or a zone changes', async () => {
    render(<Due />);
    expect(screen.getByRole('paragraph')).toHaveTextContent('Mar 7, 2025 3:05 PM | UTC · GMT');

    act(() => useDisplaySettings.getState().setFormats({ timeFormat: '24h' }));
    expect(screen.getByRole('paragraph')).toHaveTextContent('Mar 7, 2025 15:05 |');

    await act(() => changeLanguage('es'));
    expect(screen.getByRole('paragraph')).toHaveTextContent('7 mar 2025, 15:05 |');

    act(() => useDisplaySettings.getState().setZones({ profileOverride: 'America/Mexico_City' }));
    expect(screen.getByRole('paragraph')).toHaveTextContent('7 mar 2025, 09:05 | Mexico City · GMT-6');
  });
});
