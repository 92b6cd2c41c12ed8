import Box from '@mui/material/Box';
import ButtonBase from '@mui/material/ButtonBase';
import Popover from '@mui/material/Popover';
import { useRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { EDITOR_EMOJI, EMOJI_COLUMNS } from './emoji';

export interface EmojiPickerProps {
  anchorEl: HTMLElement | null;
  onPick: (emoji: string) => void;
  onClose: () => void;
}

const STEPS: Record<string, number> = { ArrowRight: 1, ArrowLeft: -1, ArrowDown: EMOJI_COLUMNS, ArrowUp: -EMOJI_COLUMNS };

/**
 * The emoji grid under the editor's emoji button. The editor puts the focus back into
 * its text itself, so the pop-over does not return it to the button.
 */
export function EmojiPicker({ anchorEl, onPick, onClose }: EmojiPickerProps) {
  const { t } = useTranslation();
  const cells = useRef<(HTMLButtonElement | null)[]>([]);

  const moveFocus = (index: number) => (event: KeyboardEvent) => {
    const step = STEPS[event.key];
    const target =
      step !== undefined ? index + step : event.key === 'Home' ? 0 : event.key === 'End' ? EDITOR_EMOJI.length - 1 : null;
    if (target === null) return;
    event.preventDefault();
    cells.current[Math.min(Math.max(target, 0), EDITOR_EMOJI.length - 1)]?.focus();
  };

  return (
    <Popover
      open={anchorEl !== null}
      anchorEl={anchorEl}
      onClose={onClose}
      anchorOrigin={{ vertical: 'bottom', horizontal: 'left' }}
      disableRestoreFocus
      slotProps={{ paper: { sx: { maxWidth: 340, p: 1 } } }}
    >
      <Box
        role="group"
        aria-label={t('richText.emoji')}
        sx={{ display: 'grid', gridTemplateColumns: `repeat(${EMOJI_COLUMNS}, 30px)`, gap: 0.25 }}
      >
        {EDITOR_EMOJI.map((emoji, index) => (
          <ButtonBase
            key={emoji}
            ref={(cell) => {
              cells.current[index] = cell;
            }}
            autoFocus={index === 0}
            tabIndex={index === 0 ? 0 : -1}
            onKeyDown={moveFocus(index)}
            onClick={() => onPick(emoji)}
            sx={{
              width: 30,
              height: 30,
              borderRadius: 1,
              fontSize: 18,
              '&:hover, &.Mui-focusVisible': { bgcolor: 'action.hover' },
            }}
          >
            {emoji}
          </ButtonBase>
        ))}
      </Box>
    </Popover>
  );
}
