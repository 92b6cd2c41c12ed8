// The clock's digits; the font comes with the signed-in frame, not with the sign-in screen.
import '@fontsource-variable/jetbrains-mono';
import Box from '@mui/material/Box';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone, useFormatters } from '../i18n';
import { MONO_FONT_FAMILY } from '../theme/create-theme';

const TICK_MS = 1000;

/** "America/Mexico_City" reads as "Mexico City". */
export function zonePlaceName(zone: string): string {
  return (zone.split('/').pop() ?? zone).replace(/_/g, ' ');
}

function useNow(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), TICK_MS);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}

function PulsingDot() {
  return (
    <Box
      component="span"
      aria-hidden
      sx={{
        width: 8,
        height: 8,
        flexShrink: 0,
        borderRadius: '50%',
        bgcolor: 'success.main',
        '@keyframes voranClockPulse': { '0%, 100%': { opacity: 1 }, '50%': { opacity: 0.35 } },
        animation: 'voranClockPulse 4s ease-in-out infinite',
        '@media (prefers-reduced-motion: reduce)': { animation: 'none' },
      }}
    />
  );
}

/** The current time in the display zone; collapsed it drops the seconds and the place line. */
export function LocalClock({ collapsed }: { collapsed: boolean }) {
  const { t } = useTranslation();
  const zone = useDisplayTimeZone();
  const formatters = useFormatters();
  const now = useNow();
  return (
    <Tooltip title={`${t('shell.businessTime')} · ${zone}`} placement="right">
      <Box tabIndex={0} sx={{ display: 'flex', alignItems: 'center', justifyContent: collapsed ? 'center' : 'flex-start', gap: 1, px: collapsed ? 0 : 2, py: 1 }}>
        <PulsingDot />
        <Box sx={{ minWidth: 0 }}>
          <Typography variant="body2" sx={{ fontFamily: MONO_FONT_FAMILY, fontWeight: 600, fontVariantNumeric: 'tabular-nums' }}>
            {formatters.time(now, zone, !collapsed)}
          </Typography>
          {!collapsed && (
            <Typography variant="caption" color="text.secondary" noWrap component="div">
              {`${zonePlaceName(zone)} · ${formatters.inZone(now, zone, 'MMM D')}`}
            </Typography>
          )}
        </Box>
      </Box>
    </Tooltip>
  );
}
