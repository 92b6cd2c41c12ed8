import { invoke } from './core';

export interface HostUpdate {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: unknown;
}

export const check = () => invoke<HostUpdate | null>('plugin:updater|check');
export const downloadAndInstall = (update: Pick<HostUpdate, 'rid'>) =>
  invoke<void>('plugin:updater|download_and_install', { rid: update.rid });
