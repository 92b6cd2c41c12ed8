/**
 * Rich text: the editor, the viewer and the text helpers behind them.
 *
 * - `RichTextEditor` reports the HTML it holds; save `null` (or "" for notes) when
 *   `isBlankRichText` says the text is blank.
 * - `RichTextView` shows a stored value safely, as sanitised markup or as plain text.
 * - `toPlainText` for one-line subtitles; `sanitize` and `decodeEntities` for anything
 *   else that shows a stored value.
 */
export { RichTextEditor, type RichTextEditorProps } from './RichTextEditor';
export { RichTextView, type RichTextViewProps } from './RichTextView';
export { editableHtml, isAllowedLinkTarget, sanitize } from './sanitize';
export { decodeEntities, hasTagShape, isBlankRichText, plainTextToHtml, toPlainText } from './plainText';
