import { useState, type KeyboardEvent, type ReactNode } from 'react';
import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Collapse from '@mui/material/Collapse';
import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { alpha, useTheme, type Theme } from '@mui/material/styles';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from './icons';
import { useRovingFocus } from './roving-focus';

export type KpiColor = 'primary' | 'error' | 'warning' | 'info' | 'success' | 'secondary';

export interface KpiCard {
  key: string;
  label: string;
  value: number;
  /** Shown in place of the value when the value alone would mislead (a rate with no sample: "—"). */
  display?: string;
  color: KpiColor;
  icon: IconName;
  tooltip?: string;
}

export interface KpiStripProps {
  cards: readonly KpiCard[];
  /** The card summarising all others; the first card when not given. */
  totalKey?: string;
  /** With `onSelect` the cards act as one radio group (a filter). */
  selectedKey?: string | null;
  onSelect?: (key: string) => void;
  /** Accessible name of the strip. */
  label: string;
}

/** Other cards shown in the collapsed bar before "+N". */
const SUMMARY_OTHERS = 4;
const TOGGLE_MS = 220;

/** Splits the collapsed summary into the total card, the non-zero others shown, and how many non-zero others are left. */
export function kpiSummary(cards: readonly KpiCard[], totalKey?: string) {
  const total = cards.find((card) => card.key === totalKey) ?? cards[0];
  const others = cards.filter((card) => card !== total && card.value > 0);
  return { total, shown: others.slice(0, SUMMARY_OTHERS), hidden: Math.max(0, others.length - SUMMARY_OTHERS) };
}

const tone = (theme: Theme, color: KpiColor) => theme.palette[color].main;

export function KpiStrip({ cards, totalKey, selectedKey, onSelect, label }: KpiStripProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'), { noSsr: true });
  const [collapsed, setCollapsed] = useState(narrow);
  const selectable = Boolean(onSelect);
  const selectedIndex = cards.findIndex((card) => card.key === selectedKey);
  const roving = useRovingFocus(cards.length, selectedIndex, (index) => {
    const card = cards[index];
    if (card) onSelect?.(card.key);
  });
  const { total, shown, hidden } = kpiSummary(cards, totalKey);

  return (
    <Box component="section" aria-label={label}>
      <Collapse in={collapsed} timeout={TOGGLE_MS} unmountOnExit>
        <ButtonBase
          aria-expanded={false}
          onClick={() => setCollapsed(false)}
          sx={{
            width: '100%',
            justifyContent: 'flex-start',
            flexWrap: 'wrap',
            gap: 2,
            px: 2,
            py: 1,
            borderRadius: 2,
            border: 1,
            borderColor: 'hairline',
            bgcolor: 'background.paper',
          }}
        >
          {total && (
            <Typography component="span" sx={{ fontWeight: 700 }}>
              {total.display ?? total.value} {total.label}
            </Typography>
          )}
          {shown.map((card) => (
            <Box key={card.key} component="span" sx={{ display: 'inline-flex', alignItems: 'center', gap: 0.75 }}>
              <Box component="span" aria-hidden sx={{ width: 8, height: 8, borderRadius: '50%', bgcolor: `${card.color}.main` }} />
              <Typography component="span" sx={{ fontWeight: 600 }}>
                {card.display ?? card.value}
              </Typography>
              <Typography component="span" color="text.secondary">
                {card.label}
              </Typography>
            </Box>
          ))}
          {hidden > 0 && (
            <Typography component="span" color="text.secondary">
              +{hidden}
            </Typography>
          )}
        </ButtonBase>
      </Collapse>

      <Collapse in={!collapsed} timeout={TOGGLE_MS} unmountOnExit>
        <Box
          role={selectable ? 'radiogroup' : undefined}
          aria-label={selectable ? label : undefined}
          sx={{
            display: 'grid',
            gap: 1.5,
            gridTemplateColumns: { xs: 'repeat(auto-fill, minmax(140px, 1fr))', sm: 'repeat(auto-fill, minmax(150px, 1fr))' },
          }}
        >
          {cards.map((card, index) => (
            <KpiCardView
              key={card.key}
              card={card}
              selected={card.key === selectedKey}
              {...(selectable && {
                radio: {
                  ref: roving.ref(index),
                  tabIndex: roving.tabIndex(index),
                  onKeyDown: roving.onKeyDown(index),
                  onClick: () => onSelect?.(card.key),
                },
              })}
            />
          ))}
        </Box>
        <Box sx={{ display: 'flex', justifyContent: 'center', mt: 0.5 }}>
          <Tooltip title={t('common.collapse')}>
            <IconButton aria-label={t('common.collapse')} aria-expanded onClick={() => setCollapsed(true)} sx={{ py: 0 }}>
              <AppIcon name="action.expand" fontSize="small" sx={{ transform: 'rotate(180deg)' }} />
            </IconButton>
          </Tooltip>
        </Box>
      </Collapse>
    </Box>
  );
}

interface KpiCardViewProps {
  card: KpiCard;
  selected: boolean;
  radio?: {
    ref: (element: HTMLElement | null) => void;
    tabIndex: number;
    onKeyDown: (event: KeyboardEvent) => void;
    onClick: () => void;
  };
}

function KpiCardView({ card, selected, radio }: KpiCardViewProps) {
  const content: ReactNode = (
    <>
      <Box
        aria-hidden
        sx={(theme) => ({
          width: 32,
          height: 32,
          borderRadius: 2,
          display: 'grid',
          placeItems: 'center',
          flexShrink: 0,
          color: tone(theme, card.color),
          bgcolor: alpha(tone(theme, card.color), theme.palette.mode === 'dark' ? 0.16 : 0.1),
        })}
      >
        <AppIcon name={card.icon} fontSize="small" />
      </Box>
      <Box sx={{ minWidth: 0 }}>
        <Typography component="span" sx={{ display: 'block', fontSize: '1.25rem', fontWeight: 700, lineHeight: 1.2 }}>
          {card.display ?? card.value}
        </Typography>
        <Typography component="span" variant="body2" color="text.secondary" noWrap sx={{ display: 'block' }}>
          {card.label}
        </Typography>
      </Box>
    </>
  );
  const sx = (theme: Theme) => ({
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'flex-start',
    gap: 1.5,
    p: 1.5,
    width: '100%',
    textAlign: 'left' as const,
    borderRadius: 2,
    border: '1px solid',
    borderColor: selected ? tone(theme, card.color) : theme.palette.hairline,
    bgcolor: selected ? alpha(tone(theme, card.color), theme.palette.mode === 'dark' ? 0.14 : 0.06) : 'background.paper',
    boxShadow: theme.palette.elevation.soft,
  });
  const view = radio ? (
    <ButtonBase ref={radio.ref} role="radio" aria-checked={selected} tabIndex={radio.tabIndex} onKeyDown={radio.onKeyDown} onClick={radio.onClick} sx={sx}>
      {content}
    </ButtonBase>
  ) : (
    <Box sx={sx}>{content}</Box>
  );
  // The tooltip describes the card; its name stays its value and label.
  return card.tooltip ? (
    <Tooltip title={card.tooltip} describeChild>
      {view}
    </Tooltip>
  ) : (
    view
  );
}
