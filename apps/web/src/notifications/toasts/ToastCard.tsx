import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Collapse from '@mui/material/Collapse';
import IconButton from '@mui/material/IconButton';
import Paper from '@mui/material/Paper';
import Typography from '@mui/material/Typography';
import { alpha } from '@mui/material/styles';
import { useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from '../../core/ui/icons';
import { ShellIcon } from '../../core/ui/shell-icons';
import { useCountdown } from './countdown';
import { dismissToast, type Toast, type ToastSeverity } from './toastStore';

const LOOK: Record<ToastSeverity, { icon: IconName; color: 'success' | 'info' | 'warning' | 'error' }> = {
  success: { icon: 'state.success', color: 'success' },
  info: { icon: 'action.info', color: 'info' },
  warning: { icon: 'state.warning', color: 'warning' },
  error: { icon: 'state.error', color: 'error' },
  reminder: { icon: 'lane.overdue', color: 'warning' },
};

const twoLines = { display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' } as const;

/** Closing by hand or by time runs the toast's own farewell; an action closes it after running. */
function close(toast: Toast) {
  toast.onDismiss?.();
  dismissToast(toast.id);
}

export function ToastCard({ toast }: { toast: Toast }) {
  const { t } = useTranslation();
  const titleId = useId();
  const [hovered, setHovered] = useState(false);
  const [detailsOpen, setDetailsOpen] = useState(false);
  useCountdown(toast.duration, toast.createdAt, hovered, () => close(toast));
  const look = LOOK[toast.severity];
  const icon = toast.icon ?? look.icon;
  const title = toast.titleKey ? t(toast.titleKey, toast.i18nParams) : toast.title;
  const description = toast.descriptionKey ? t(toast.descriptionKey, toast.i18nParams) : toast.description;

  useEffect(() => setDetailsOpen(false), [toast.createdAt]);

  return (
    <Paper
      elevation={6}
      role={toast.severity === 'error' ? 'alert' : 'status'}
      aria-live={toast.severity === 'error' ? 'assertive' : 'polite'}
      aria-labelledby={titleId}
      onPointerEnter={() => setHovered(true)}
      onPointerLeave={() => setHovered(false)}
      sx={{ position: 'relative', overflow: 'hidden', px: 1.5, py: 1.25, display: 'flex', gap: 1.25, alignItems: 'flex-start' }}
    >
      <Box
        sx={(theme) => ({
          width: 32,
          height: 32,
          flexShrink: 0,
          borderRadius: '50%',
          display: 'grid',
          placeItems: 'center',
          color: `${look.color}.main`,
          bgcolor: alpha(theme.palette[look.color].main, 0.14),
        })}
      >
        <AppIcon name={icon} fontSize="small" />
      </Box>
      <Box sx={{ flex: 1, minWidth: 0 }}>
        <Typography id={titleId} variant="body2" sx={{ fontWeight: 700, ...twoLines }}>
          {title}
        </Typography>
        {description && (
          <Typography variant="body2" color="text.secondary" sx={twoLines}>
            {description}
          </Typography>
        )}
        {toast.details !== undefined && (
          <>
            <Button size="small" onClick={() => setDetailsOpen((open) => !open)} aria-expanded={detailsOpen} sx={{ px: 0, minWidth: 0 }}>
              {t('common.more')}
            </Button>
            <Collapse in={detailsOpen}>{toast.details}</Collapse>
          </>
        )}
      </Box>
      {toast.actions?.map((action, index) => (
        <Button
          key={index}
          size="small"
          variant={action.style === 'contained' ? 'contained' : 'text'}
          onClick={() => {
            action.action();
            dismissToast(toast.id);
          }}
          sx={{ flexShrink: 0 }}
        >
          {action.labelKey ? t(action.labelKey) : action.label}
        </Button>
      ))}
      <IconButton size="small" aria-label={t('common.close')} onClick={() => close(toast)} sx={{ flexShrink: 0, mt: -0.25 }}>
        <ShellIcon name="action.close" fontSize="small" />
      </IconButton>
      {toast.duration > 0 && (
        <Box
          key={toast.createdAt}
          role="presentation"
          sx={{
            position: 'absolute',
            left: 0,
            bottom: 0,
            height: 3,
            width: '100%',
            transformOrigin: 'left',
            bgcolor: `${look.color}.main`,
            '@keyframes voranToastTime': { from: { transform: 'scaleX(1)' }, to: { transform: 'scaleX(0)' } },
            animation: `voranToastTime ${toast.duration}ms linear forwards`,
            animationPlayState: hovered ? 'paused' : 'running',
            '@media (prefers-reduced-motion: reduce)': { animation: 'none' },
          }}
        />
      )}
    </Paper>
  );
}
