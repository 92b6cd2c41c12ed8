import ButtonBase from '@mui/material/ButtonBase';
import Typography from '@mui/material/Typography';
import { alpha, useTheme } from '@mui/material/styles';
import type { DragEvent, MouseEvent } from 'react';
import { AppIcon, type IconName } from '../core/ui/icons';

export type ChipColor = 'primary' | 'secondary' | 'info' | 'warning' | 'error';

export interface EventChipProps {
  id: string;
  title: string;
  color: ChipColor;
  icon?: IconName;
  /** "HH:mm" in the display zone. */
  time?: string;
  done?: boolean;
  /** The drag data type it carries its id under; not draggable without one. */
  dragType?: string;
  onClick(event: MouseEvent<HTMLElement>): void;
  /** The keyboard's and the context menu's way to move it to another day. */
  onMoveMenu?(anchor: HTMLElement): void;
  label?: string;
}

/** An item on a calendar day, tinted in its colour; done ones fade and are struck through. */
export function EventChip({ id, title, color, icon, time, done = false, dragType, onClick, onMoveMenu, label }: EventChipProps) {
  const theme = useTheme();
  const main = theme.palette[color].main;
  const tint = theme.palette.mode === 'dark' ? 0.22 : 0.14;
  return (
    <ButtonBase
      draggable={Boolean(dragType)}
      onDragStart={
        dragType
          ? (event: DragEvent<HTMLElement>) => {
              event.dataTransfer.setData(dragType, id);
              event.dataTransfer.effectAllowed = 'move';
            }
          : undefined
      }
      onClick={(event) => {
        event.stopPropagation();
        onClick(event);
      }}
      onContextMenu={
        onMoveMenu
          ? (event) => {
              event.preventDefault();
              event.stopPropagation();
              onMoveMenu(event.currentTarget);
            }
          : undefined
      }
      aria-label={label ?? (time ? `${time} ${title}` : title)}
      aria-keyshortcuts={onMoveMenu ? 'Shift+F10' : undefined}
      data-event-id={id}
      sx={{
        display: 'flex',
        width: '100%',
        justifyContent: 'flex-start',
        gap: 0.5,
        px: 0.75,
        py: 0.25,
        borderRadius: 1,
        minWidth: 0,
        bgcolor: alpha(main, tint),
        color: 'text.primary',
        opacity: done ? 0.55 : 1,
        '&:hover': { bgcolor: alpha(main, 0.24) },
        '&.Mui-focusVisible': { outline: 2, outlineColor: main },
      }}
    >
      {icon && <AppIcon name={icon} sx={{ fontSize: 14, color: main, flexShrink: 0 }} />}
      {time && (
        <Typography variant="caption" sx={{ fontWeight: 600, flexShrink: 0 }}>
          {time}
        </Typography>
      )}
      <Typography variant="caption" noWrap sx={{ minWidth: 0, textDecoration: done ? 'line-through' : undefined }}>
        {title}
      </Typography>
    </ButtonBase>
  );
}
