import { channel, invoke } from './core';

export interface HostUpdate {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: unknown;
}

export const check = () => invoke<HostUpdate | null>('plugin:updater|check');
/** Progress of a download as the host reports it. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export const downloadAndInstall = (update: Pick<HostUpdate, 'rid'>, onEvent: (event: DownloadEvent) => void = () => undefined) =>
  invoke<void>('plugin:updater|download_and_install', {
    onEvent: channel((message) => onEvent(message as DownloadEvent)),
    rid: update.rid,
  });
