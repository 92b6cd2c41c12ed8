import { isInsideHost } from './detect';
import { runUpdateFlow } from './updateFlow';

/**
 * Bridge modules are separate chunks fetched only inside the host, so a browser never loads
 * them. A module that fails to load leaves its service absent; nothing is shown.
 */
export async function loadNotificationBridge(): Promise<typeof import('./bridge/notification') | null> {
  if (!isInsideHost()) return null;
  try {
    return await import('./bridge/notification');
  } catch {
    return null;
  }
}

export async function loadUpdateBridge() {
  if (!isInsideHost()) return null;
  try {
    const [updater, dialog, process] = await Promise.all([
      import('./bridge/updater'),
      import('./bridge/dialog'),
      import('./bridge/process'),
    ]);
    return { updater, dialog, process };
  } catch {
    return null;
  }
}

/** Start-up work that exists only inside the host; the interface never waits for it. */
export function startHostServices(): void {
  if (!isInsideHost()) return;
  void loadNotificationBridge();
  void loadUpdateBridge().then(runUpdateFlow);
}
