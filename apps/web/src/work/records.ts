/** Work-item records as the API sends them; field names are the API's. */

export const TASK_STATUSES = ['todo', 'in_progress', 'done', 'cancelled', 'archived'] as const;
export type TaskStatus = (typeof TASK_STATUSES)[number];

export const REMINDER_STATUSES = ['pending', 'completed', 'cancelled'] as const;
export type ReminderStatus = (typeof REMINDER_STATUSES)[number];

export const PRIORITIES = ['low', 'medium', 'high', 'urgent'] as const;
export type Priority = (typeof PRIORITIES)[number];

/** Where priorities are sorted, the most pressing comes first. */
export const PRIORITY_SORT_ORDER: readonly Priority[] = ['urgent', 'high', 'medium', 'low'];

export const CHECKLIST_MODES = ['free', 'sequential', 'custom'] as const;
export type ChecklistMode = (typeof CHECKLIST_MODES)[number];

export const ASSIGNMENT_STATUSES = ['assigned', 'accepted', 'in_progress', 'submitted', 'approved', 'rejected'] as const;
export type AssignmentStatus = (typeof ASSIGNMENT_STATUSES)[number];

/** The only moves the client offers; the server still decides whether a move is accepted. */
export const ASSIGNMENT_TRANSITIONS: Readonly<Record<AssignmentStatus, readonly AssignmentStatus[]>> = {
  assigned: ['accepted', 'rejected'],
  accepted: ['in_progress', 'rejected'],
  in_progress: ['submitted'],
  submitted: ['approved', 'rejected'],
  approved: [],
  rejected: ['in_progress'],
};

type PaletteColor = 'info' | 'warning' | 'success' | 'error' | 'secondary';

export const TASK_STATUS_COLORS: Readonly<Record<TaskStatus, PaletteColor>> = {
  todo: 'info',
  in_progress: 'warning',
  done: 'success',
  cancelled: 'secondary',
  archived: 'secondary',
};

export const REMINDER_STATUS_COLORS: Readonly<Record<ReminderStatus, PaletteColor>> = {
  pending: 'info',
  completed: 'success',
  cancelled: 'secondary',
};

/** `low` draws its flag in the disabled text colour; borders and chips use the secondary colour. */
export const PRIORITY_COLORS: Readonly<Record<Priority, PaletteColor>> = {
  low: 'secondary',
  medium: 'info',
  high: 'warning',
  urgent: 'error',
};

export const taskStatusLabelKey = (status: TaskStatus) => `tasks.statuses.${status}`;
export const reminderStatusLabelKey = (status: ReminderStatus) => `reminders.statuses.${status}`;
export const taskPriorityLabelKey = (priority: Priority) => `tasks.priorities.${priority}`;
export const reminderPriorityLabelKey = (priority: Priority) => `reminders.priorities.${priority}`;
export const checklistModeLabelKey = (mode: ChecklistMode) => `tasks.checklistModes.${mode}`;
export const assignmentStatusLabelKey = (status: AssignmentStatus) => `assignments.statuses.${status}`;

/** A user as embedded in work items. */
export interface MemberSummary {
  publicId: string;
  name: string;
  email: string;
  avatarUrl: string | null;
}

export interface TagSummary {
  publicId: string;
  name: string;
  color: string | null;
}

/** Fields tasks and reminders share. */
export interface WorkItemBase {
  publicId: string;
  title: string;
  description: string | null;
  priority: Priority;
  dueAtUtc: string | null;
  timezone: string;
  recurrenceRule: string | null;
  notifyLeadMinutes: number | null;
  notifyOverride: boolean;
  /** The custom notice instant, used when `notifyOverride` is on. */
  notifyAtUtc: string | null;
  notifyRepeatMinutes: number | null;
  notifyDesktop: boolean;
  notifyMobile: boolean;
  notifyEmail: boolean;
  groupId: string | null;
  teamId: string | null;
  assignee: MemberSummary | null;
  tags: TagSummary[];
  /** Ordering key inside a lane, ascending; a missing value counts as 0. */
  position?: number;
}

export interface Task extends WorkItemBase {
  status: TaskStatus;
  progress: number;
  checklistMode: ChecklistMode;
  checklistItemCount: number;
  checklistDoneCount: number;
  attachmentCount: number;
  voiceNoteCount: number;
  /** The viewer takes part only as an assignee and may not change the task itself. */
  assigneeOnly: boolean;
  inboxAddress: string | null;
  createdAt: string;
}

export interface Reminder extends WorkItemBase {
  status: ReminderStatus;
  nextOccurrenceUtc: string | null;
}

export const itemPosition = (item: Pick<WorkItemBase, 'position'>): number => item.position ?? 0;

export interface ChecklistItem {
  publicId: string;
  title: string;
  done: boolean;
  doneAt: string | null;
  doneBy: MemberSummary | null;
  position: number;
  assignees: MemberSummary[];
  dependsOn: string[];
  dueAtUtc: string | null;
  notifyLeadMinutes: number | null;
  notifyRepeatMinutes: number | null;
  comment: string | null;
  attachments: AttachmentSummary[];
}

export interface AttachmentSummary {
  publicId: string;
  filename: string;
  contentType: string;
  sizeBytes: number;
}

export interface AssignmentEvent {
  publicId: string;
  createdAt: string;
  /** Null when the system made the move. */
  actor: MemberSummary | null;
  toStatus: AssignmentStatus;
  comment: string | null;
}

export interface Assignment {
  publicId: string;
  assignee: MemberSummary | null;
  status: AssignmentStatus;
  dueAtUtc: string | null;
  comment: string | null;
  events: AssignmentEvent[];
}

/** The full body of a create request and of an editor's update. */
export interface WorkItemSaveBody {
  title: string;
  description: string | null;
  dueAtLocal: string | null;
  dueAtUtc: string | null;
  timezone: string;
  priority: Priority;
  groupId: string | null;
  teamId: string | null;
  assigneeId: string | null;
  tagIds: string[];
  notifyDesktop: boolean;
  notifyMobile: boolean;
  notifyEmail: boolean;
  recurrenceRule: string | null;
  notifyLeadMinutes: number | null;
  notifyOverride: boolean;
  notifyAtUtc: string | null;
  notifyRepeatMinutes: number | null;
}

export interface TaskSaveBody extends WorkItemSaveBody {
  status: TaskStatus;
}

/** Reminders start `pending` on the server; their editor sends no status. */
export type ReminderSaveBody = WorkItemSaveBody;

/** Each partial update carries exactly one field. */
export type TaskPartialBody =
  | { status: TaskStatus }
  | { priority: Priority }
  | { title: string }
  | { description: string | null }
  | { checklistMode: ChecklistMode };

/** Snoozing moves only the due instant. */
export type ReminderPartialBody = { dueAtUtc: string };

export interface ReminderReorderBody {
  position: number;
  dueAtUtc?: string;
}

export interface TaskReorderBody extends ReminderReorderBody {
  status?: TaskStatus;
}

/** A checklist update carries exactly one field group. */
export type ChecklistItemChange =
  | { title: string }
  | { done: boolean }
  | { comment: string | null }
  | { assigneeIds: string[] }
  | { dependsOn: string[] }
  | { dueAtUtc: string | null; notifyLeadMinutes: number | null; notifyRepeatMinutes: number | null };

export interface AssignmentCreateBody {
  assigneeId: string;
  comment: string | null;
  dueAtUtc: string | null;
}

export interface AssignmentMoveBody {
  status: AssignmentStatus;
  comment: string | null;
}
