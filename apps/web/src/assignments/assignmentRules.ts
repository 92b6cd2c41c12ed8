import { ASSIGNMENT_TRANSITIONS, type Assignment, type AssignmentStatus } from '../work/records';

/** The moves offered from a status, in the table's order; reassigning is never offered. */
export const movesFrom = (status: AssignmentStatus): readonly AssignmentStatus[] =>
  ASSIGNMENT_TRANSITIONS[status].filter((to) => to !== 'assigned');

/** Deleting takes the history and the evidence along, so it asks first when there is any to lose. */
export const deleteNeedsConfirmation = (assignment: Pick<Assignment, 'events'>, evidenceCount: number): boolean =>
  evidenceCount > 0 || assignment.events.length > 1;

/** The text typed for a move, kept per assignment and target until that move succeeds. */
export class KeptComments {
  private readonly kept = new Map<string, string>();

  private static key(assignmentId: string, to: AssignmentStatus) {
    return `${assignmentId}\u0000${to}`;
  }

  get(assignmentId: string, to: AssignmentStatus): string {
    return this.kept.get(KeptComments.key(assignmentId, to)) ?? '';
  }

  keep(assignmentId: string, to: AssignmentStatus, comment: string) {
    if (comment) this.kept.set(KeptComments.key(assignmentId, to), comment);
    else this.forget(assignmentId, to);
  }

  forget(assignmentId: string, to: AssignmentStatus) {
    this.kept.delete(KeptComments.key(assignmentId, to));
  }
}

/** A server refusal the client words itself; other refusals show the server's message. */
export const OWN_MESSAGES: Readonly<Record<string, string>> = {
  EVIDENCE_REQUIRED: 'assignments.submitRequiresEvidence',
};
