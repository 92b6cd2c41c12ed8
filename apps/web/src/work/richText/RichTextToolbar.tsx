import Box from '@mui/material/Box';
import IconButton from '@mui/material/IconButton';
import Tooltip from '@mui/material/Tooltip';
import { useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon, type IconName } from '../../core/ui/icons';
import { useRovingFocus } from '../../core/ui/roving-focus';

export type ToolbarAction =
  | 'bold'
  | 'italic'
  | 'underline'
  | 'strike'
  | 'bulletList'
  | 'numberList'
  | 'link'
  | 'emoji'
  | 'clear';

const BUTTONS: readonly { action: ToolbarAction; icon: IconName }[] = [
  { action: 'bold', icon: 'rich.bold' },
  { action: 'italic', icon: 'rich.italic' },
  { action: 'underline', icon: 'rich.underline' },
  { action: 'strike', icon: 'rich.strike' },
  { action: 'bulletList', icon: 'rich.bulletList' },
  { action: 'numberList', icon: 'rich.numberList' },
  { action: 'link', icon: 'rich.link' },
  { action: 'emoji', icon: 'rich.emoji' },
  { action: 'clear', icon: 'rich.clear' },
];

export interface RichTextToolbarProps {
  disabled: boolean;
  /** The pressed button comes along so a pop-over can hang under it. */
  onAction: (action: ToolbarAction, button: HTMLElement) => void;
}

// A press must not take the focus: the selection in the text is what the command acts on.
const keepFocus = (event: MouseEvent) => event.preventDefault();

/** The formatting buttons: one stop in the tab order, arrow keys move between them. */
export function RichTextToolbar({ disabled, onAction }: RichTextToolbarProps) {
  const { t } = useTranslation();
  const [current, setCurrent] = useState(0);
  const roving = useRovingFocus(BUTTONS.length, current, setCurrent);
  return (
    <Box role="toolbar" sx={{ display: 'flex', flexWrap: 'wrap', gap: 0.25, px: 0.5, py: 0.25, borderBottom: 1, borderColor: 'divider' }}>
      {BUTTONS.map(({ action, icon }, index) => {
        const label = t(`richText.${action}`);
        return (
          <Tooltip key={action} title={label}>
            <IconButton
              ref={roving.ref(index)}
              size="small"
              aria-label={label}
              disabled={disabled}
              tabIndex={roving.tabIndex(index)}
              onKeyDown={roving.onKeyDown(index)}
              onFocus={() => setCurrent(index)}
              onMouseDown={keepFocus}
              onClick={(event) => onAction(action, event.currentTarget)}
            >
              <AppIcon name={icon} fontSize="small" />
            </IconButton>
          </Tooltip>
        );
      })}
    </Box>
  );
}
