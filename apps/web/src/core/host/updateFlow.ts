import type { loadUpdateBridge } from './hostServices';

type UpdateBridge = NonNullable<Awaited<ReturnType<typeof loadUpdateBridge>>>;

// The update question is always asked in Spanish, whatever the interface language: it is the
// host's voice, not a screen of the client.
const TITLE = 'Actualización disponible';
const UPDATE = 'Actualizar';
const LATER = 'Más tarde';
const question = (version: string) =>
  `Hay una nueva versión de VORANDELL disponible (${version}). ¿Deseas descargarla e instalarla ahora? La aplicación se reiniciará.`;

/**
 * Once per start inside the host: offer a newer signed release and, on consent, install it and
 * restart. Every failure ends the flow silently; the next start asks again.
 */
export async function runUpdateFlow(bridge: UpdateBridge | null): Promise<void> {
  if (!bridge) return;
  try {
    const update = await bridge.updater.check();
    if (!update) return;
    const answer = await bridge.dialog.message(question(update.version), {
      title: TITLE,
      buttons: { OkCancelCustom: [UPDATE, LATER] },
    });
    if (answer !== UPDATE) return;
    await bridge.updater.downloadAndInstall(update);
    await bridge.process.restart();
  } catch {
    // Nothing is shown: an update that cannot be offered or installed now is offered next start.
  }
}
