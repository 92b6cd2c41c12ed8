import type { PushFailure } from '../../notifications/push/pushSubscription';

/** The text that tells why push could not be switched on; `null` for a failure without one. */
export function pushFailureText(reason: PushFailure): string | null {
  switch (reason) {
    case 'server-disabled':
      return 'settings.notifications.webPushServerDisabled';
    case 'insecure-context':
      return 'settings.notifications.webPushInsecure';
    case 'no-service-worker':
      return 'settings.notifications.webPushNoServiceWorker';
    case 'permission-denied':
      return 'settings.notifications.webPushPermissionDenied';
    case 'unsupported':
      return 'settings.notifications.webPushUnavailable';
    case 'subscribe-failed':
      return null;
  }
}
