import { authApi } from '../api/authApi';
import { freshToken } from '../api/http';
import { listenAuthMessages, postAuthMessage } from './authChannel';
import { renewOnReturn, startRenewalSchedule } from './renewalSchedule';
import { createSessionRestore } from './restore';
import { clearSession, sessionStore, setSession, startSession } from './sessionStore';
import { isMfaChallenge, type SignInAnswer } from './types';

export const restoreSession = createSessionRestore({
  renew: authApi.renew,
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
});

export type SignInResult = 'signed-in' | 'mfa-required';

function takeSignInAnswer(answer: SignInAnswer): SignInResult {
  if (isMfaChallenge(answer)) {
    sessionStore.setState({ mfaToken: answer.mfaToken });
    return 'mfa-required';
  }
  startSession(answer);
  return 'signed-in';
}

export async function signIn(email: string, password: string): Promise<SignInResult> {
  return takeSignInAnswer(await authApi.signIn(email, password));
}

export async function confirmEmail(token: string): Promise<SignInResult> {
  return takeSignInAnswer(await authApi.confirmEmail(token));
}

export async function verifySecondFactor(code: string): Promise<void> {
  const { mfaToken } = sessionStore.getState();
  if (!mfaToken) throw new Error('Missing MFA session');
  startSession(await authApi.verifyMfa(mfaToken, code));
}

/** The local session ends even when the server cannot be told, and every other window follows. */
export async function signOut(): Promise<void> {
  try {
    await authApi.signOut();
  } catch {
    // The cookie may outlive this failure; the next renewal attempt meets the server's own rules.
  } finally {
    postAuthMessage({ type: 'logout' });
    clearSession();
  }
}

/** Start-up wiring of the session: other windows' messages, the renewal timer and the return renewal. */
export function startSessionServices(): void {
  listenAuthMessages((message) => {
    if (message.type === 'session') setSession(message.session);
    else clearSession();
  });
  const deps = { store: sessionStore, freshToken, now: () => Date.now() };
  startRenewalSchedule(deps);
  renewOnReturn(deps);
}
