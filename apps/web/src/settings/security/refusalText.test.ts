import { describe, expect, it } from 'vitest';
import { HttpError } from '../../core/api/transport';
import { securityRefusal } from './refusalText';

const refused = (status: number, data: unknown) => new HttpError('refused', { status, data } as never);

describe('security refusals', () => {
  it.each([
    ['a wrong code', refused(400, { errorCode: 'INVALID_CODE', message: 'The code is not valid' }), { key: 'settings.security.mfa.invalidCode' }],
    ['a wrong current password', refused(400, { errorCode: 'INVALID_CREDENTIALS', message: 'x' }), { key: 'settings.security.changePassword.wrongCurrent' }],
    ['too many attempts', refused(429, { errorCode: 'TOO_MANY_ATTEMPTS', message: 'Slow down' }), { key: 'common.error' }],
    ['a weak new password', refused(400, { errorCode: 'VALIDATION_ERROR', details: { newPassword: 'weak' }, message: 'Some fields are missing or invalid' }), { key: 'settings.security.changePassword.rule' }],
    ['another invalid field', refused(400, { errorCode: 'VALIDATION_ERROR', details: { code: 'x' }, message: 'Some fields are missing or invalid' }), { text: 'Some fields are missing or invalid' }],
    ['an unknown code with a message', refused(409, { errorCode: 'ALREADY_ENABLED', message: 'Already on' }), { text: 'Already on' }],
    ['no answer at all', new Error('network'), { key: 'fallback.key' }],
  ])('%s', (_case, error, expected) => {
    expect(securityRefusal(error, 'fallback.key')).toEqual(expected);
  });
});
