import type {} from '@mui/material/styles';

declare module '@mui/material/styles' {
  interface TypeBackground {
    /** Header and side navigation. */
    chrome: string;
    subtle: string;
    muted: string;
  }
  interface Palette {
    /** Card and menu borders. */
    hairline: string;
    table: { border: string; headText: string };
    elevation: { soft: string; raised: string };
  }
  interface PaletteOptions {
    hairline?: string;
    table?: { border: string; headText: string };
    elevation?: { soft: string; raised: string };
  }
}
