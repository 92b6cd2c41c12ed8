/**
 * Shared screen elements.
 *
 * - `DialogStackProvider` (once, around the routes) and `DialogShell`, the
 *   frame of every dialog; only the top-most open dialog can be dragged.
 * - `ConfirmDialog` for destructive or irreversible actions; it never closes
 *   itself: close it on success.
 * - `PdfPreviewDialog`, `ScrollArea`, `EmptyState`, `KpiStrip`,
 *   `ColorSwatchPicker`, `ThemePicker`.
 * - `avatarInitials(name)`, `prepareSquareImage(file)` (256 × 256 JPEG data
 *   address for avatar and logo uploads).
 * - `AppIcon` / `ICONS`: interface icons by name.
 */
export { DialogStackProvider, useDialogStackEntry } from './dialog-stack';
export { DialogShell, type DialogShellProps } from './DialogShell';
export { ConfirmDialog, type ConfirmDialogProps } from './ConfirmDialog';
export { PdfPreviewDialog, type PdfPreviewDialogProps } from './PdfPreviewDialog';
export { ScrollArea, railGeometry, RAIL_WIDTH, type ScrollAreaProps, type RailGeometry } from './ScrollArea';
export { EmptyState, type EmptyStateProps } from './EmptyState';
export { KpiStrip, kpiSummary, type KpiCard, type KpiColor, type KpiStripProps } from './KpiStrip';
export { ColorSwatchPicker, type ColorSwatchPickerProps } from './ColorSwatchPicker';
export { ThemePicker, type ThemePickerProps } from './ThemePicker';
export { avatarInitials } from './avatar';
export {
  prepareSquareImage,
  coverSquare,
  SquareImageError,
  SQUARE_SIZE,
  SQUARE_QUALITY,
  type SquareImageFailure,
} from './square-image';
export { AppIcon, ICONS, ICON_NAMES, type IconName } from './icons';
