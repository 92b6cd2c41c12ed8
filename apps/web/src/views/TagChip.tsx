import Box from '@mui/material/Box';
import Chip, { type ChipProps } from '@mui/material/Chip';
import { alpha, useTheme } from '@mui/material/styles';
import type { Tag } from './tags';

/** A tag as a chip: tinted with its colour (10 % light, 18 % dark), or outlined when it has none. */
export function TagChip({ tag, ...props }: { tag: Tag } & Omit<ChipProps, 'label'>) {
  const theme = useTheme();
  const color = tag.color;
  const tint = theme.palette.mode === 'dark' ? 0.18 : 0.1;
  return (
    <Chip
      size="small"
      variant={color ? 'filled' : 'outlined'}
      label={tag.name}
      icon={color ? <Box component="span" aria-hidden sx={{ width: 8, height: 8, borderRadius: 0.5, bgcolor: color, ml: '6px !important' }} /> : undefined}
      sx={color ? { bgcolor: alpha(color, tint), border: 1, borderColor: alpha(color, 0.55) } : undefined}
      {...props}
    />
  );
}
