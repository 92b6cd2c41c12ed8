import { Suspense } from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { LoginScreen } from '../../access/LoginScreen';
import { FullWindowSpinner } from '../app/FullWindowSpinner';
import { BillingRedirect, RequireAdministrator, RequireSession } from './guards';
import { lazyScreen, useSettledLoads } from './lazyScreen';

// The sign-in screen is the one most often shown first, so it alone is in the entry chunk.
const MfaScreen = lazyScreen(() => import('../../access/MfaScreen'), 'MfaScreen');
const MagicLinkScreen = lazyScreen(() => import('../../access/MagicLinkScreen'), 'MagicLinkScreen');
const SocialCallbackScreen = lazyScreen(() => import('../../access/SocialCallbackScreen'), 'SocialCallbackScreen');
const Frame = lazyScreen(() => import('../frame/Frame'), 'Frame');
const AdminArea = lazyScreen(() => import('../frame/AdminArea'), 'AdminArea');
const SettingsDialog = lazyScreen(() => import('../settings/SettingsDialog'), 'SettingsDialog');
const ReminderScreen = lazyScreen(() => import('../../reminders/ReminderScreen'), 'ReminderScreen');
const TaskScreen = lazyScreen(() => import('../../tasks/TaskScreen'), 'TaskScreen');
const SignUpScreen = lazyScreen(() => import('../../access/SignUpScreen'), 'SignUpScreen');
const VerifyEmailScreen = lazyScreen(() => import('../../access/VerifyEmailScreen'), 'VerifyEmailScreen');
const InvitationScreen = lazyScreen(() => import('../../access/InvitationScreen'), 'InvitationScreen');
const MailPreferencesScreen = lazyScreen(() => import('../../access/MailPreferencesScreen'), 'MailPreferencesScreen');
const MyWorkScreen = lazyScreen(() => import('../../mywork/MyWorkScreen'), 'MyWorkScreen');
const InboxScreen = lazyScreen(() => import('../../inbox/InboxScreen'), 'InboxScreen');
const CalendarScreen = lazyScreen(() => import('../../calendar/CalendarScreen'), 'CalendarScreen');
const DashboardScreen = lazyScreen(() => import('../../dashboard/DashboardScreen'), 'DashboardScreen');
const ReportsScreen = lazyScreen(() => import('../../reports/ReportsScreen'), 'ReportsScreen');
const SpacesScreen = lazyScreen(() => import('../../admin/spaces/SpacesScreen'), 'SpacesScreen');
const TeamsScreen = lazyScreen(() => import('../../admin/teams/TeamsScreen'), 'TeamsScreen');
const UsersScreen = lazyScreen(() => import('../../admin/users/UsersScreen'), 'UsersScreen');
/**
 * Probe pages of the end-to-end build, standing in for screens not built yet; other builds leave
 * them (and their chunks) out entirely.
 */
const e2e = import.meta.env.MODE === 'e2e';

/** Throws while rendering, to prove the error screen. */
const RenderFailureProbe = e2e ? lazyScreen(() => import('./RenderFailureProbe'), 'RenderFailureProbe') : null;
/** The user's tasks with their list operations. */
const WorkListProbe = e2e ? lazyScreen(() => import('../../work/WorkListProbe'), 'WorkListProbe') : null;
/** Reminders with a bare editor holding the schedule controls and the rich-text description. */
const ScheduleProbe = e2e ? lazyScreen(() => import('../../work/ScheduleProbe'), 'ScheduleProbe') : null;
/** The user's tasks on a board by status with drag and drop. */
const BoardProbe = e2e ? lazyScreen(() => import('../../work/BoardProbe'), 'BoardProbe') : null;

const renderFailureRoute = RenderFailureProbe && <Route path="/__e2e/render-failure" element={<RenderFailureProbe />} />;
const workListRoute = WorkListProbe && <Route path="/__e2e/work" element={<WorkListProbe />} />;
const scheduleRoute = ScheduleProbe && <Route path="/__e2e/schedule" element={<ScheduleProbe />} />;
const boardRoute = BoardProbe && <Route path="/__e2e/board" element={<BoardProbe />} />;

export function AppRoutes() {
  useSettledLoads();
  return (
    <Suspense fallback={<FullWindowSpinner size={32} />}>
      <Routes>
        <Route path="/login" element={<LoginScreen />} />
        <Route path="/signup" element={<SignUpScreen />} />
        <Route path="/invite" element={<InvitationScreen />} />
        <Route path="/mfa" element={<MfaScreen />} />
        <Route path="/auth/magic-link" element={<MagicLinkScreen />} />
        <Route path="/verify-email" element={<VerifyEmailScreen />} />
        <Route path="/auth/social/callback" element={<SocialCallbackScreen />} />
        <Route path="/email-preferences" element={<MailPreferencesScreen />} />
        {renderFailureRoute}
        <Route element={<RequireSession />}>
          <Route element={<Frame />}>
            <Route path="/" element={<Navigate to="/dashboard" replace />} />
            {workListRoute}
            {scheduleRoute}
            {boardRoute}
            <Route path="/dashboard" element={<DashboardScreen />} />
            <Route path="/my" element={<MyWorkScreen />} />
            <Route path="/inbox" element={<InboxScreen />} />
            <Route path="/reminders" element={<ReminderScreen />} />
            <Route path="/tasks" element={<TaskScreen />} />
            <Route path="/calendar" element={<CalendarScreen />} />
            <Route path="/reports" element={<ReportsScreen />} />
            <Route path="/billing" element={<BillingRedirect />} />
            <Route path="/settings" element={<SettingsDialog />} />
            <Route path="/admin" element={<RequireAdministrator />}>
              <Route index element={<Navigate to="/admin/spaces" replace />} />
              <Route element={<AdminArea />}>
                <Route path="spaces" element={<SpacesScreen />} />
                <Route path="teams" element={<TeamsScreen />} />
                <Route path="users" element={<UsersScreen />} />
              </Route>
            </Route>
            <Route path="/groups" element={<Navigate to="/admin/spaces" replace />} />
            <Route path="/teams" element={<Navigate to="/admin/teams" replace />} />
            <Route path="/users" element={<Navigate to="/admin/users" replace />} />
          </Route>
        </Route>
        <Route path="*" element={<Navigate to="/dashboard" replace />} />
      </Routes>
    </Suspense>
  );
}
