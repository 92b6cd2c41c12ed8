import { invoke } from './core';

export type HostPermission = 'granted' | 'denied' | 'prompt' | 'prompt-with-rationale';

export const isPermissionGranted = () => invoke<boolean | null>('plugin:notification|is_permission_granted');
export const requestPermission = () => invoke<HostPermission>('plugin:notification|request_permission');
export const notify = (title: string, body?: string) =>
  invoke<void>('plugin:notification|notify', { options: { title, ...(body === undefined ? {} : { body }) } });
