import { httpStatus } from '../core/api/errors';
import type { UploadRef } from '../attachments/uploadPipeline';

export interface DocumentationSteps {
  remove(attachmentId: string): Promise<unknown>;
  upload(files: readonly File[]): Promise<UploadRef[]>;
  register(attachments: UploadRef[]): Promise<unknown>;
  saveComment(comment: string | null): Promise<unknown>;
}

export interface DocumentationProgress {
  /** A marked file is gone from the item (also when it was gone already): it is not removed again. */
  removed(attachmentId: string): void;
  /** The pending files are stored with the item: they are not sent again. */
  registered(): void;
}

/**
 * Removes the marked files one by one, sends and registers the new ones, then stores the comment.
 * The first failure stops the save and is thrown; what succeeded is reported as it happens, so a
 * retry starts where this one stopped instead of failing on work already done.
 */
export async function saveDocumentation(
  steps: DocumentationSteps,
  change: { marked: readonly string[]; files: readonly File[]; comment: string | null },
  progress: DocumentationProgress,
): Promise<void> {
  for (const attachmentId of change.marked) {
    try {
      await steps.remove(attachmentId);
    } catch (caught) {
      if (httpStatus(caught) !== 404) throw caught;
    }
    progress.removed(attachmentId);
  }
  if (change.files.length > 0) {
    await steps.register(await steps.upload(change.files));
    progress.registered();
  }
  await steps.saveComment(change.comment);
}
