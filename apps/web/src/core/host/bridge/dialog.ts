import { invoke } from './core';

export type MessageButtons =
  | 'Ok'
  | 'OkCancel'
  | 'YesNo'
  | 'YesNoCancel'
  | { OkCustom: string }
  | { OkCancelCustom: [string, string] }
  | { YesNoCancelCustom: [string, string, string] };

/** Shows a native message box; resolves with the label of the pressed button. */
export const message = (text: string, options: { title: string; buttons: MessageButtons }) =>
  invoke<string>('plugin:dialog|message', { message: text, title: options.title, kind: 'info', buttons: options.buttons });
