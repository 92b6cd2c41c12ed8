import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import '../i18n';
import { changeLanguage } from '../i18n';
import { InstallPrompt } from './InstallPrompt';
import { DISMISSED_KEY, isAppleMobileSafari } from './installPrompt';

function offerInstallation(outcome: 'accepted' | 'dismissed') {
  const event = Object.assign(new Event('beforeinstallprompt', { cancelable: true }), {
    prompt: vi.fn(async () => undefined),
    userChoice: Promise.resolve({ outcome }),
  });
  act(() => {
    window.dispatchEvent(event);
  });
  return event;
}

describe('install prompt', () => {
  beforeEach(async () => {
    localStorage.clear();
    await changeLanguage('en');
  });

  it.each([
    ['iPhone Safari', 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Safari/604.1', true],
    ['iPad Safari', 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) Safari/604.1', true],
    ['Chrome on iPhone', 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) CriOS/120.0 Safari/604.1', false],
    ['Firefox on iPad', 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) FxiOS/120.0 Safari/605.1', false],
    ['desktop Chrome', 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36', false],
  ])('recognises %s', (_case, userAgent, apple) => {
    expect(isAppleMobileSafari(userAgent)).toBe(apple);
  });

  it('keeps the browser offer, shows the bar, and hides it once the user accepts', async () => {
    render(<InstallPrompt />);
    expect(screen.queryByText('Install VORANDELL on your device for quick access.')).not.toBeInTheDocument();
    const event = offerInstallation('accepted');
    expect(event.defaultPrevented).toBe(true);
    fireEvent.click(await screen.findByRole('button', { name: 'Install' }));
    expect(event.prompt).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(screen.queryByRole('button', { name: 'Install' })).not.toBeInTheDocument());
    expect(localStorage.getItem(DISMISSED_KEY)).toBeNull();
  });

  it('remembers a dismissal and stays away afterwards', async () => {
    const { unmount } = render(<InstallPrompt />);
    offerInstallation('dismissed');
    fireEvent.click(await screen.findByRole('button', { name: 'Not now' }));
    expect(localStorage.getItem(DISMISSED_KEY)).toBe('1');
    unmount();

    render(<InstallPrompt />);
    offerInstallation('dismissed');
    expect(screen.queryByRole('button', { name: 'Install' })).not.toBeInTheDocument();
  });
});
