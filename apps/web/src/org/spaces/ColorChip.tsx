import Box from '@mui/material/Box';
import Chip from '@mui/material/Chip';
import Tooltip from '@mui/material/Tooltip';
import { alpha, useTheme } from '@mui/material/styles';

/** Spaces, teams and tags share one look: a chip tinted with their colour, or a dot of it. */
export interface ColoredName {
  name: string;
  color: string | null;
}

function useShownColor(color: string | null): string {
  const theme = useTheme();
  return color ?? theme.palette.primary.main;
}

export function ColorChip({ name, color }: ColoredName) {
  const theme = useTheme();
  const shown = useShownColor(color);
  return (
    <Chip
      size="small"
      variant="outlined"
      label={name}
      icon={<Box component="span" aria-hidden sx={{ width: 8, height: 8, borderRadius: '2px', bgcolor: shown, flexShrink: 0 }} />}
      sx={{
        bgcolor: alpha(shown, theme.palette.mode === 'dark' ? 0.18 : 0.1),
        borderColor: alpha(shown, 0.55),
        '& .MuiChip-icon': { ml: 1, mr: -0.25 },
      }}
    />
  );
}

export function ColorDot({ name, color }: ColoredName) {
  const shown = useShownColor(color);
  return (
    <Tooltip title={name}>
      <Box component="span" role="img" aria-label={name} tabIndex={0} sx={{ display: 'inline-block', width: 8, height: 8, borderRadius: '50%', bgcolor: shown }} />
    </Tooltip>
  );
}

/** Nothing is shown for an empty id or one that is not among the loaded records. */
export function ColoredRecord({ id, records, dot = false }: { id: string | null | undefined; records: readonly (ColoredName & { publicId: string })[] | undefined; dot?: boolean }) {
  const record = id ? records?.find((candidate) => candidate.publicId === id) : undefined;
  if (!record) return null;
  return dot ? <ColorDot name={record.name} color={record.color} /> : <ColorChip name={record.name} color={record.color} />;
}
