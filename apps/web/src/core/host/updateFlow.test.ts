import { describe, expect, it, vi } from 'vitest';
import type { HostUpdate } from './bridge/updater';
import { runUpdateFlow } from './updateFlow';

const offered: HostUpdate = { rid: 7, currentVersion: '0.1.0', version: '0.2.0', rawJson: {} };

function bridge(update: HostUpdate | null, answer: string | Error) {
  return {
    updater: {
      check: vi.fn(async () => update),
      downloadAndInstall: vi.fn(async (_update: Pick<HostUpdate, 'rid'>) => undefined),
    },
    dialog: { message: vi.fn(async () => (answer instanceof Error ? Promise.reject(answer) : answer)) },
    process: { restart: vi.fn(async () => undefined) },
  };
}

describe('update flow', () => {
  it.each<[string, HostUpdate | null, string | Error, { asked: number; installed: number; restarted: number }]>([
    ['nothing offered', null, 'Actualizar', { asked: 0, installed: 0, restarted: 0 }],
    ['offered and accepted', offered, 'Actualizar', { asked: 1, installed: 1, restarted: 1 }],
    ['offered and postponed', offered, 'Más tarde', { asked: 1, installed: 0, restarted: 0 }],
    ['the question fails', offered, new Error('dialog gone'), { asked: 1, installed: 0, restarted: 0 }],
  ])('%s', async (_case, update, answer, expected) => {
    const host = bridge(update, answer);
    await expect(runUpdateFlow(host as never)).resolves.toBeUndefined();
    expect(host.dialog.message).toHaveBeenCalledTimes(expected.asked);
    expect(host.updater.downloadAndInstall).toHaveBeenCalledTimes(expected.installed);
    expect(host.process.restart).toHaveBeenCalledTimes(expected.restarted);
  });

  it('asks in Spanish with the offered version and custom buttons', async () => {
    const host = bridge(offered, 'Más tarde');
    await runUpdateFlow(host as never);
    expect(host.dialog.message).toHaveBeenCalledWith(
      'Hay una nueva versión de VORANDELL disponible (0.2.0). ¿Deseas descargarla e instalarla ahora? La aplicación se reiniciará.',
      { title: 'Actualización disponible', buttons: { OkCancelCustom: ['Actualizar', 'Más tarde'] } },
    );
  });

  it('does not restart when the installation fails', async () => {
    const host = bridge(offered, 'Actualizar');
    host.updater.downloadAndInstall.mockRejectedValue('signature mismatch');
    await runUpdateFlow(host as never);
    expect(host.process.restart).not.toHaveBeenCalled();
  });

  it('does nothing without the bridge', async () => {
    await expect(runUpdateFlow(null)).resolves.toBeUndefined();
  });
});
