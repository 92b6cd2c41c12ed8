import type { SvgIconProps } from '@mui/material/SvgIcon';
import { SHELL_ICONS } from './shell-icons';
import AccountCircleOutlined from '@mui/icons-material/AccountCircleOutlined';
import Add from '@mui/icons-material/Add';
import AdminPanelSettingsOutlined from '@mui/icons-material/AdminPanelSettingsOutlined';
import ArchiveOutlined from '@mui/icons-material/ArchiveOutlined';
import ArrowDownward from '@mui/icons-material/ArrowDownward';
import ArrowUpward from '@mui/icons-material/ArrowUpward';
import AssessmentOutlined from '@mui/icons-material/AssessmentOutlined';
import AssignmentIndOutlined from '@mui/icons-material/AssignmentIndOutlined';
import AttachFile from '@mui/icons-material/AttachFile';
import AudioFileOutlined from '@mui/icons-material/AudioFileOutlined';
import BusinessOutlined from '@mui/icons-material/BusinessOutlined';
import CalendarMonthOutlined from '@mui/icons-material/CalendarMonthOutlined';
import CheckCircleOutlineOutlined from '@mui/icons-material/CheckCircleOutlineOutlined';
import ChecklistOutlined from '@mui/icons-material/ChecklistOutlined';
import ContentCopyOutlined from '@mui/icons-material/ContentCopyOutlined';
import DateRangeOutlined from '@mui/icons-material/DateRangeOutlined';
import DeleteOutlineOutlined from '@mui/icons-material/DeleteOutlineOutlined';
import DoneAllOutlined from '@mui/icons-material/DoneAllOutlined';
import Download from '@mui/icons-material/Download';
import DragIndicator from '@mui/icons-material/DragIndicator';
import EditOutlined from '@mui/icons-material/EditOutlined';
import EmojiEmotionsOutlined from '@mui/icons-material/EmojiEmotionsOutlined';
import ErrorOutlineOutlined from '@mui/icons-material/ErrorOutlineOutlined';
import EventOutlined from '@mui/icons-material/EventOutlined';
import ExpandMore from '@mui/icons-material/ExpandMore';
import FiberManualRecord from '@mui/icons-material/FiberManualRecord';
import FileDownloadOutlined from '@mui/icons-material/FileDownloadOutlined';
import FilterListOutlined from '@mui/icons-material/FilterListOutlined';
import FlagOutlined from '@mui/icons-material/FlagOutlined';
import FormatBold from '@mui/icons-material/FormatBold';
import FormatClear from '@mui/icons-material/FormatClear';
import FormatItalic from '@mui/icons-material/FormatItalic';
import FormatListBulleted from '@mui/icons-material/FormatListBulleted';
import FormatListNumbered from '@mui/icons-material/FormatListNumbered';
import FormatUnderlined from '@mui/icons-material/FormatUnderlined';
import Fullscreen from '@mui/icons-material/Fullscreen';
import FullscreenExit from '@mui/icons-material/FullscreenExit';
import GroupsOutlined from '@mui/icons-material/GroupsOutlined';
import ImageOutlined from '@mui/icons-material/ImageOutlined';
import InboxOutlined from '@mui/icons-material/InboxOutlined';
import InfoOutlined from '@mui/icons-material/InfoOutlined';
import InsertDriveFileOutlined from '@mui/icons-material/InsertDriveFileOutlined';
import InsertLink from '@mui/icons-material/InsertLink';
import KeyboardArrowDown from '@mui/icons-material/KeyboardArrowDown';
import KeyboardArrowUp from '@mui/icons-material/KeyboardArrowUp';
import LocalOfferOutlined from '@mui/icons-material/LocalOfferOutlined';
import LockOutlined from '@mui/icons-material/LockOutlined';
import LogoutOutlined from '@mui/icons-material/LogoutOutlined';
import MailOutlineOutlined from '@mui/icons-material/MailOutlineOutlined';
import Menu from '@mui/icons-material/Menu';
import MoreVert from '@mui/icons-material/MoreVert';
import NotificationsActiveOutlined from '@mui/icons-material/NotificationsActiveOutlined';
import NotificationsNoneOutlined from '@mui/icons-material/NotificationsNoneOutlined';
import PaletteOutlined from '@mui/icons-material/PaletteOutlined';
import Pause from '@mui/icons-material/Pause';
import PeopleAltOutlined from '@mui/icons-material/PeopleAltOutlined';
import PersonAddAltOutlined from '@mui/icons-material/PersonAddAltOutlined';
import PictureAsPdfOutlined from '@mui/icons-material/PictureAsPdfOutlined';
import PlayArrow from '@mui/icons-material/PlayArrow';
import PrintOutlined from '@mui/icons-material/PrintOutlined';
import PushPin from '@mui/icons-material/PushPin';
import PushPinOutlined from '@mui/icons-material/PushPinOutlined';
import ReceiptLongOutlined from '@mui/icons-material/ReceiptLongOutlined';
import Refresh from '@mui/icons-material/Refresh';
import RepeatOutlined from '@mui/icons-material/RepeatOutlined';
import ReplayOutlined from '@mui/icons-material/ReplayOutlined';
import RunningWithErrorsOutlined from '@mui/icons-material/RunningWithErrorsOutlined';
import SaveOutlined from '@mui/icons-material/SaveOutlined';
import ScheduleOutlined from '@mui/icons-material/ScheduleOutlined';
import Search from '@mui/icons-material/Search';
import SendOutlined from '@mui/icons-material/SendOutlined';
import SettingsOutlined from '@mui/icons-material/SettingsOutlined';
import SpaceDashboardOutlined from '@mui/icons-material/SpaceDashboardOutlined';
import StickyNote2Outlined from '@mui/icons-material/StickyNote2Outlined';
import Stop from '@mui/icons-material/Stop';
import StorageOutlined from '@mui/icons-material/StorageOutlined';
import StrikethroughS from '@mui/icons-material/StrikethroughS';
import TableChartOutlined from '@mui/icons-material/TableChartOutlined';
import TaskAltOutlined from '@mui/icons-material/TaskAltOutlined';
import ThumbDownAltOutlined from '@mui/icons-material/ThumbDownAltOutlined';
import ThumbUpAltOutlined from '@mui/icons-material/ThumbUpAltOutlined';
import TodayOutlined from '@mui/icons-material/TodayOutlined';
import TuneOutlined from '@mui/icons-material/TuneOutlined';
import UpcomingOutlined from '@mui/icons-material/UpcomingOutlined';
import ViewKanbanOutlined from '@mui/icons-material/ViewKanbanOutlined';
import ViewListOutlined from '@mui/icons-material/ViewListOutlined';
import ViewTimelineOutlined from '@mui/icons-material/ViewTimelineOutlined';
import WarningAmberOutlined from '@mui/icons-material/WarningAmberOutlined';
import WorkspacePremiumOutlined from '@mui/icons-material/WorkspacePremiumOutlined';
import WorkspacesOutlined from '@mui/icons-material/WorkspacesOutlined';

/**
 * Interface icons by name. Screens refer to icons only by these names, so a
 * glyph can change in one place; names that mean the same thing share a glyph.
 */
export const ICONS = {
  ...SHELL_ICONS,
  'nav.dashboard': SpaceDashboardOutlined,
  'nav.inbox': InboxOutlined,
  'nav.myWork': AssignmentIndOutlined,
  'nav.reminders': NotificationsActiveOutlined,
  'nav.tasks': TaskAltOutlined,
  'nav.calendar': CalendarMonthOutlined,
  'nav.groups': WorkspacesOutlined,
  'nav.teams': GroupsOutlined,
  'nav.reports': AssessmentOutlined,
  'nav.users': PeopleAltOutlined,
  'nav.admin': AdminPanelSettingsOutlined,
  'nav.settings': SettingsOutlined,
  'nav.logout': LogoutOutlined,
  'action.add': Add,
  'action.info': InfoOutlined,
  'action.attach': AttachFile,
  'action.audio': AudioFileOutlined,
  'action.file': InsertDriveFileOutlined,
  'action.pdf': PictureAsPdfOutlined,
  'action.image': ImageOutlined,
  'action.copy': ContentCopyOutlined,
  'action.send': SendOutlined,
  'action.download': Download,
  'action.downloadOutline': FileDownloadOutlined,
  'action.delete': DeleteOutlineOutlined,
  'action.expand': ExpandMore,
  'action.complete': CheckCircleOutlineOutlined,
  'action.reopen': ReplayOutlined,
  'action.edit': EditOutlined,
  'action.more': MoreVert,
  'action.search': Search,
  'action.filter': FilterListOutlined,
  'action.refresh': Refresh,
  'action.save': SaveOutlined,
  'action.pin': PushPinOutlined,
  'action.drag': DragIndicator,
  'action.moveUp': ArrowUpward,
  'action.moveDown': ArrowDownward,
  'action.mail': MailOutlineOutlined,
  'action.note': StickyNote2Outlined,
  'action.assign': PersonAddAltOutlined,
  'action.approve': ThumbUpAltOutlined,
  'action.reject': ThumbDownAltOutlined,
  'action.tune': TuneOutlined,
  'action.archive': ArchiveOutlined,
  'action.milestone': FlagOutlined,
  'action.checklist': ChecklistOutlined,
  'action.repeat': RepeatOutlined,
  'action.schedule': ScheduleOutlined,
  'action.play': PlayArrow,
  'action.pause': Pause,
  'action.record': FiberManualRecord,
  'action.stop': Stop,
  'action.print': PrintOutlined,
  'action.fullscreen': Fullscreen,
  'action.fullscreenExit': FullscreenExit,
  'rich.bold': FormatBold,
  'rich.italic': FormatItalic,
  'rich.underline': FormatUnderlined,
  'rich.strike': StrikethroughS,
  'rich.bulletList': FormatListBulleted,
  'rich.numberList': FormatListNumbered,
  'rich.link': InsertLink,
  'rich.emoji': EmojiEmotionsOutlined,
  'rich.clear': FormatClear,
  'view.list': ViewListOutlined,
  'view.board': ViewKanbanOutlined,
  'view.calendar': CalendarMonthOutlined,
  'view.timeline': ViewTimelineOutlined,
  'view.table': TableChartOutlined,
  'lane.overdue': RunningWithErrorsOutlined,
  'lane.today': TodayOutlined,
  'lane.tomorrow': EventOutlined,
  'lane.week': DateRangeOutlined,
  'lane.later': UpcomingOutlined,
  'lane.done': DoneAllOutlined,
  'tag.label': LocalOfferOutlined,
  'group.work': WorkspacesOutlined,
  'priority.flag': FlagOutlined,
  'notification.bell': NotificationsNoneOutlined,
  'notification.active': NotificationsActiveOutlined,
  'notification.pin': PushPin,
  'state.success': CheckCircleOutlineOutlined,
  'state.error': ErrorOutlineOutlined,
  'state.warning': WarningAmberOutlined,
  'state.info': InfoOutlined,
  'shell.menu': Menu,
  'scroll.up': KeyboardArrowUp,
  'scroll.down': KeyboardArrowDown,
  'settings.account': AccountCircleOutlined,
  'settings.organization': BusinessOutlined,
  'settings.general': TuneOutlined,
  'settings.security': LockOutlined,
  'settings.appearance': PaletteOutlined,
  'settings.notifications': NotificationsActiveOutlined,
  'settings.subscription': WorkspacePremiumOutlined,
  'settings.payments': ReceiptLongOutlined,
  'settings.storage': StorageOutlined,
  'state.empty': NotificationsNoneOutlined,
} as const;

export type IconName = keyof typeof ICONS;

export const ICON_NAMES = Object.keys(ICONS) as IconName[];

export function AppIcon({ name, ...props }: { name: IconName } & SvgIconProps) {
  const Glyph = ICONS[name];
  return <Glyph {...props} />;
}
