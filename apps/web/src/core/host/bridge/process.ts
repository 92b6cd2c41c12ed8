import { invoke } from './core';

export const restart = () => invoke<void>('plugin:process|restart');
