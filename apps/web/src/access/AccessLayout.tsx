import Box from '@mui/material/Box';
import Divider from '@mui/material/Divider';
import Paper from '@mui/material/Paper';
import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { buildInfo } from '../core/config';
import { useFormatters, systemZone } from '../core/i18n';
import { LanguageButton } from '../core/frame/LanguageButton';
import { BrandLogo } from '../core/theme';
import { DeferredTooltip } from '../core/ui/DeferredTooltip';
import { ShellIcon } from '../core/ui/shell-icons';
import { LookButton } from '../core/frame/LookButton';

const modules = [
  { key: 'reminders', available: true },
  { key: 'clm', available: false },
  { key: 'crm', available: false },
  { key: 'hrm', available: false },
] as const;

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

function RightsLine({ withRights }: { withRights: boolean }) {
  const { t } = useTranslation();
  const base = `© ${new Date().getFullYear()} ${t('app.name')}`;
  return <>{withRights ? `${base} · ${t('auth.rights')}` : base}</>;
}

function BuildLine() {
  const { t } = useTranslation();
  const format = useFormatters();
  const environment = capitalised(t(`auth.env.${buildInfo.environment}`, { defaultValue: buildInfo.environment }));
  return (
    <DeferredTooltip title={t('auth.buildTime')}>
      <Typography variant="caption" sx={{ opacity: 0.7 }}>
        {`v${buildInfo.version} · ${environment} · ${format.dateTime(buildInfo.builtAt, systemZone())}`}
      </Typography>
    </DeferredTooltip>
  );
}

/** A decorative miniature of the application window; it holds no data. */
function WindowMiniature() {
  const bar = (width: string, opacity: number) => (
    <Box sx={{ height: 8, width, borderRadius: 1, bgcolor: `rgba(255,255,255,${opacity})` }} />
  );
  return (
    <Box aria-hidden sx={{ display: { xs: 'none', lg: 'block' }, mt: 5, borderRadius: 2, overflow: 'hidden', border: '1px solid rgba(255,255,255,0.18)', bgcolor: 'rgba(255,255,255,0.06)' }}>
      <Stack direction="row" spacing={0.75} sx={{ p: 1, borderBottom: '1px solid rgba(255,255,255,0.12)' }}>
        {[0.5, 0.35, 0.25].map((opacity) => (
          <Box key={opacity} sx={{ width: 8, height: 8, borderRadius: '50%', bgcolor: `rgba(255,255,255,${opacity})` }} />
        ))}
      </Stack>
      <Stack direction="row" sx={{ height: 120 }}>
        <Stack spacing={1} sx={{ width: 90, p: 1.25, borderRight: '1px solid rgba(255,255,255,0.12)' }}>
          {bar('80%', 0.4)}
          {bar('60%', 0.25)}
          {bar('70%', 0.25)}
          {bar('50%', 0.25)}
        </Stack>
        <Stack spacing={1.25} sx={{ flex: 1, p: 1.5 }}>
          <Stack direction="row" spacing={1}>
            {[0.3, 0.22, 0.16].map((opacity) => (
              <Box key={opacity} sx={{ flex: 1, height: 30, borderRadius: 1, bgcolor: `rgba(255,255,255,${opacity})` }} />
            ))}
          </Stack>
          {bar('90%', 0.2)}
          {bar('75%', 0.15)}
          {bar('60%', 0.15)}
        </Stack>
      </Stack>
    </Box>
  );
}

function BrandPanel() {
  const { t } = useTranslation();
  return (
    <Box
      component="aside"
      sx={{
        display: { xs: 'none', md: 'flex' },
        flexDirection: 'column',
        width: { md: 380, lg: 520, xl: 600 },
        flexShrink: 0,
        p: 5,
        color: '#fff',
        background: 'linear-gradient(160deg, #0b1f33 0%, #0b6bcb 100%)',
        backgroundImage:
          'linear-gradient(rgba(255,255,255,0.05) 1px, transparent 1px), linear-gradient(90deg, rgba(255,255,255,0.05) 1px, transparent 1px), linear-gradient(160deg, #0b1f33 0%, #0b6bcb 100%)',
        backgroundSize: '44px 44px, 44px 44px, auto',
      }}
    >
      <BrandLogo height={46} variant="dark" coloredMark />
      <Typography variant="h4" component="p" sx={{ mt: 6, fontWeight: 700 }}>
        {t('auth.tagline')}
      </Typography>
      <Typography sx={{ mt: 2, opacity: 0.85 }}>{t('auth.taglineSub')}</Typography>
      <WindowMiniature />
      <Typography variant="overline" component="h2" sx={{ mt: 6, opacity: 0.8 }}>
        {t('auth.modulesTitle')}
      </Typography>
      <Stack component="ul" spacing={1} sx={{ listStyle: 'none', p: 0, m: 0 }}>
        {modules.map(({ key, available }) => (
          <Stack
            component="li"
            key={key}
            direction="row"
            spacing={1.5}
            sx={{
              alignItems: 'center',
              p: 1.25,
              borderRadius: 2,
              bgcolor: available ? 'rgba(77, 182, 255, 0.22)' : 'rgba(255,255,255,0.06)',
            }}
          >
            <ShellIcon name={`module.${key}`} fontSize="small" />
            <Typography sx={{ flex: 1 }}>{t(`auth.systems.${key}`)}</Typography>
            <Box
              component="span"
              sx={{
                px: 1,
                py: 0.25,
                borderRadius: 999,
                typography: 'caption',
                color: '#fff',
                bgcolor: available ? 'rgba(77, 182, 255, 0.5)' : 'rgba(255,255,255,0.12)',
              }}
            >
              {t(available ? 'auth.available' : 'auth.comingSoon')}
            </Box>
          </Stack>
        ))}
      </Stack>
      <Box sx={{ flex: 1 }} />
      <Divider sx={{ borderColor: 'rgba(255,255,255,0.2)', my: 2 }} />
      <Typography variant="caption">
        <RightsLine withRights />
      </Typography>
      <BuildLine />
    </Box>
  );
}

/** Two columns: the brand panel (from the medium breakpoint) and the screen's card. */
export function AccessLayout({ title, subtitle, children }: { title: string; subtitle?: string; children: ReactNode }) {
  return (
    <Box sx={{ minHeight: '100vh', display: 'flex' }}>
      <BrandPanel />
      <Box component="main" sx={{ flex: 1, display: 'flex', flexDirection: 'column', position: 'relative' }}>
        <Stack direction="row" spacing={1} sx={{ position: 'absolute', top: 12, right: 12 }}>
          <LookButton />
          <LanguageButton />
        </Stack>
        <Box sx={{ flex: 1, display: 'grid', placeItems: 'center', p: 2 }}>
          <Paper variant="outlined" sx={{ width: '100%', maxWidth: 420, p: 4 }}>
            <Box sx={{ display: { xs: 'block', md: 'none' }, mb: 2 }}>
              <BrandLogo height={32} />
            </Box>
            <Typography variant="h5" component="h1">
              {title}
            </Typography>
            {subtitle && (
              <Typography color="text.secondary" sx={{ mt: 0.5, mb: 3 }}>
                {subtitle}
              </Typography>
            )}
            {children}
          </Paper>
        </Box>
        <Typography variant="caption" color="text.secondary" sx={{ display: { xs: 'block', md: 'none' }, textAlign: 'center', pb: 2 }}>
          <RightsLine withRights={false} />
        </Typography>
      </Box>
    </Box>
  );
}
