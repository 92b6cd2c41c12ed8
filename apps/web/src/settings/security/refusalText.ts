import { errorBody } from '../../core/api/errors';

/**
 * The text for a refusal of a security change, in the user's language where the service's code
 * is known: its own `message` is English and would reach a Spanish user untranslated.
 * Returns a translation key (`key`) or the service's own words (`text`).
 */
export function securityRefusal(error: unknown, fallbackKey: string): { key: string } | { text: string } {
  const body = errorBody(error);
  switch (body?.errorCode) {
    case 'INVALID_CODE':
      return { key: 'settings.security.mfa.invalidCode' };
    case 'INVALID_CREDENTIALS':
      return { key: 'settings.security.changePassword.wrongCurrent' };
    case 'TOO_MANY_ATTEMPTS':
      return { key: 'common.error' };
    case 'VALIDATION_ERROR': {
      const details = body.details;
      if (details !== null && typeof details === 'object' && 'newPassword' in details) return { key: 'settings.security.changePassword.rule' };
      break;
    }
  }
  const message = body?.message;
  return typeof message === 'string' && message.trim() !== '' ? { text: message } : { key: fallbackKey };
}
