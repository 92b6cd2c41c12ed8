import type { SxProps, Theme } from '@mui/material/styles';
import { MONO_FONT_FAMILY } from '../../core/theme';

/** Spacing of paragraphs, lists, links, quotes and code, shared by the viewer and the editor. */
export const richTextStyles: SxProps<Theme> = {
  overflowWrap: 'anywhere',
  '& p': { mt: 0, mb: 0.75 },
  '& p:last-child': { mb: 0 },
  '& ul, & ol': { mt: 0, mb: 0.75, pl: 3 },
  '& ul:last-child, & ol:last-child': { mb: 0 },
  '& li + li': { mt: 0.25 },
  '& a': { color: 'primary.main' },
  '& blockquote': { mx: 0, mt: 0, mb: 0.75, pl: 1.5, borderLeft: 3, borderColor: 'text.secondary', color: 'text.secondary' },
  '& code, & pre': { fontFamily: MONO_FONT_FAMILY, fontSize: '0.875em', bgcolor: 'action.hover', borderRadius: 0.5 },
  '& code': { px: 0.5 },
  '& pre': { mt: 0, mb: 0.75, p: 1, overflowX: 'auto', whiteSpace: 'pre-wrap' },
  '& pre code': { p: 0, bgcolor: 'transparent' },
};
