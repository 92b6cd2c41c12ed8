import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import CircularProgress from '@mui/material/CircularProgress';
import Divider from '@mui/material/Divider';
import Typography from '@mui/material/Typography';
import Tab from '@mui/material/Tab';
import Tabs from '@mui/material/Tabs';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { Suspense, useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { loadProfile, profileStore, useProfile } from '../../org/profileStore';
import { useSession } from '../session/sessionStore';
import { roleRules } from '../../org/roleRules';
import { DialogShell } from '../ui';
import { useSettledLoads } from '../routes/lazyScreen';
import { listedSections, openSection, sectionScreens, type NoticeSeverity, type SettingsSectionId } from './sections';

interface Notice {
  severity: NoticeSeverity;
  text: string;
}

/** Where the dialog returns on close: the place it was opened from, passed as location state. */
function returnAddress(state: unknown): string {
  const from = (state as { from?: unknown } | null)?.from;
  return typeof from === 'string' && from.startsWith('/') ? from : '/dashboard';
}

export function SettingsDialog() {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const navigate = useNavigate();
  const location = useLocation();
  const [params, setParams] = useSearchParams();
  const profile = useProfile((state) => state.profile);
  const user = useSession((state) => state.user);
  const [notice, setNotice] = useState<Notice | null>(null);
  useSettledLoads();

  useEffect(() => {
    if (profileStore.getState().status === 'idle') void loadProfile();
  }, []);

  const listed = listedSections(roleRules.paymentAccess(profile));
  const section = openSection(params.get('section'), listed);
  const Screen = sectionScreens[section];

  const choose = (next: SettingsSectionId) => {
    setNotice(null);
    setParams({ section: next }, { replace: true, state: location.state });
  };
  const close = () => navigate(returnAddress(location.state), { replace: true });
  const notify = useCallback((severity: NoticeSeverity, text: string) => setNotice({ severity, text }), []);

  return (
    <DialogShell
      open
      onClose={close}
      title={t('nav.settings')}
      maxWidth="lg"
      contentSx={{ p: 0, height: 'min(640px, 85vh)', display: 'flex', flexDirection: narrow ? 'column' : 'row' }}
    >
      <Box sx={{ width: narrow ? 'auto' : 250, flexShrink: 0, borderRight: narrow ? 0 : 1, borderColor: 'divider', overflow: 'auto' }}>
        {!narrow && (
          <>
            <Box sx={{ px: 2, py: 1.5 }}>
              <Typography variant="subtitle2" noWrap>
                {profile?.name ?? user?.name ?? ''}
              </Typography>
              <Typography variant="caption" color="text.secondary" noWrap component="div">
                {profile?.email ?? user?.email ?? ''}
              </Typography>
            </Box>
            <Divider />
          </>
        )}
        <Tabs
          orientation={narrow ? 'horizontal' : 'vertical'}
          variant="scrollable"
          value={section}
          onChange={(_event, next: SettingsSectionId) => choose(next)}
          sx={{ borderBottom: narrow ? 1 : 0, borderColor: 'divider', flexShrink: 0 }}
        >
          {listed.map((id) => (
            <Tab key={id} value={id} label={t(`settings.sections.${id}`)} sx={{ alignItems: narrow ? 'center' : 'flex-start' }} />
          ))}
        </Tabs>
      </Box>
      <Box role="tabpanel" aria-label={t(`settings.sections.${section}`)} sx={{ flex: 1, overflow: 'auto', p: 3 }}>
        {notice && (
          <Alert severity={notice.severity} onClose={() => setNotice(null)} sx={{ mb: 2 }}>
            {notice.text}
          </Alert>
        )}
        <Box sx={{ maxWidth: 720 }}>
          <Suspense fallback={<CircularProgress size={24} aria-label={t('common.loading')} />}>
            <Screen notify={notify} />
          </Suspense>
        </Box>
      </Box>
    </DialogShell>
  );
}
