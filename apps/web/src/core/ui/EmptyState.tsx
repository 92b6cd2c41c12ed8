import type { ReactNode } from 'react';
import Box from '@mui/material/Box';
import Typography from '@mui/material/Typography';
import { alpha } from '@mui/material/styles';

export interface EmptyStateProps {
  title: ReactNode;
  description?: ReactNode;
  icon?: ReactNode;
  action?: ReactNode;
  dense?: boolean;
}

export function EmptyState({ title, description, icon, action, dense = false }: EmptyStateProps) {
  const badge = dense ? 36 : 48;
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', alignItems: 'center', textAlign: 'center', gap: dense ? 1 : 1.5, py: dense ? 2 : 4, px: 2 }}>
      {icon && (
        <Box
          aria-hidden
          sx={(theme) => ({
            width: badge,
            height: badge,
            borderRadius: '50%',
            display: 'grid',
            placeItems: 'center',
            color: 'primary.main',
            bgcolor: alpha(theme.palette.primary.main, theme.palette.mode === 'dark' ? 0.16 : 0.08),
          })}
        >
          {icon}
        </Box>
      )}
      <Typography variant={dense ? 'subtitle2' : 'h6'} component="p">
        {title}
      </Typography>
      {description && (
        <Typography variant="body2" color="text.secondary" sx={{ maxWidth: 360 }}>
          {description}
        </Typography>
      )}
      {action && <Box sx={{ mt: 0.5 }}>{action}</Box>}
    </Box>
  );
}
