import Stack from '@mui/material/Stack';
import Typography from '@mui/material/Typography';
import { useId, type ReactNode } from 'react';

/** A titled group of controls within a settings section, named by its heading for screen readers. */
export function SettingsGroup({ title, spacing = 1, children }: { title: string; spacing?: number; children: ReactNode }) {
  const heading = useId();
  return (
    <Stack spacing={spacing} component="section" aria-labelledby={heading}>
      <Typography id={heading} variant="subtitle1" component="h3" sx={{ fontWeight: 600 }}>
        {title}
      </Typography>
      {children}
    </Stack>
  );
}
