import Box from '@mui/material/Box';
import { useTranslation } from 'react-i18next';
import { useResolvedMode } from './color-mode';
import { BRAND } from './palette';

/** The wordmark is the brand's, the same in every language. */
const PRODUCT_WORD = 'VORANDELL';
/** The accent is on the last four letters of the wordmark. */
const ACCENT_LETTERS = 4;
const MARK_SRC = '/brand/mark.png';
const MARK_ASPECT = 520 / 589;

export interface BrandLogoProps {
  /** Height of the mark in pixels. */
  height?: number;
  /** The surface it sits on; `auto` follows the resolved colour mode. */
  variant?: 'light' | 'dark' | 'auto';
  markOnly?: boolean;
  /** Keep the coloured mark on dark surfaces instead of a white silhouette. */
  coloredMark?: boolean;
  tagline?: string;
}

export function BrandLogo({ height = 32, variant = 'auto', markOnly = false, coloredMark = false, tagline }: BrandLogoProps) {
  const { t } = useTranslation();
  const resolved = useResolvedMode();
  const dark = (variant === 'auto' ? resolved : variant) === 'dark';
  const mark = (
    <Box
      component="img"
      src={MARK_SRC}
      alt={markOnly ? t('app.name') : ''}
      height={height}
      width={Math.round(height * MARK_ASPECT)}
      sx={{ display: 'block', flexShrink: 0, filter: dark && !coloredMark ? 'brightness(0) invert(1)' : undefined }}
    />
  );
  if (markOnly) return mark;

  const split = PRODUCT_WORD.length - ACCENT_LETTERS;
  return (
    <Box sx={{ display: 'inline-flex', alignItems: 'center', gap: `${Math.round(height * 0.25)}px` }}>
      {mark}
      <Box sx={{ display: 'flex', flexDirection: 'column', lineHeight: 1 }}>
        <Box
          component="span"
          sx={{ fontWeight: 800, fontSize: `${height * 0.54}px`, lineHeight: 1, color: dark ? '#ffffff' : BRAND.navy }}
        >
          {PRODUCT_WORD.slice(0, split)}
          <Box component="span" sx={{ color: dark ? BRAND.teal : BRAND.blue }}>
            {PRODUCT_WORD.slice(split)}
          </Box>
        </Box>
        {tagline && (
          <Box
            component="span"
            sx={{
              mt: '3px',
              fontSize: '0.625rem',
              fontWeight: 600,
              letterSpacing: '0.14em',
              textTransform: 'uppercase',
              color: dark ? 'rgba(255,255,255,0.72)' : 'text.secondary',
            }}
          >
            {tagline}
          </Box>
        )}
      </Box>
    </Box>
  );
}
