import type { SvgIconProps } from '@mui/material/SvgIcon';
import AssessmentOutlined from '@mui/icons-material/AssessmentOutlined';
import Close from '@mui/icons-material/Close';
import DarkModeOutlined from '@mui/icons-material/DarkModeOutlined';
import GroupsOutlined from '@mui/icons-material/GroupsOutlined';
import InstallDesktopOutlined from '@mui/icons-material/InstallDesktopOutlined';
import LightModeOutlined from '@mui/icons-material/LightModeOutlined';
import NotificationsActiveOutlined from '@mui/icons-material/NotificationsActiveOutlined';
import PeopleAltOutlined from '@mui/icons-material/PeopleAltOutlined';
import TaskAltOutlined from '@mui/icons-material/TaskAltOutlined';
import Visibility from '@mui/icons-material/Visibility';
import VisibilityOff from '@mui/icons-material/VisibilityOff';

/**
 * The icons screens shown before sign-in use. They are a map of their own so the entry chunk does
 * not carry every icon of the product; the full map includes them.
 */
export const SHELL_ICONS = {
  'action.close': Close,
  'action.install': InstallDesktopOutlined,
  'toggle.light': LightModeOutlined,
  'toggle.dark': DarkModeOutlined,
  'auth.showPassword': Visibility,
  'auth.hidePassword': VisibilityOff,
  'module.clm': AssessmentOutlined,
  'module.crm': GroupsOutlined,
  'module.hrm': PeopleAltOutlined,
  'module.reminders': NotificationsActiveOutlined,
  'module.tasks': TaskAltOutlined,
  'module.reports': AssessmentOutlined,
} as const;

export type ShellIconName = keyof typeof SHELL_ICONS;

export function ShellIcon({ name, ...props }: { name: ShellIconName } & SvgIconProps) {
  const Glyph = SHELL_ICONS[name];
  return <Glyph {...props} />;
}
