import { useTeamMutations } from '../orgMutations';
import { RecordDialog } from '../RecordDialog';
import type { Team } from './teams';

/** Creates or edits a team; also opened from the work screens' "New team". */
export function TeamDialog({ open, team, onClose, onSaved }: { open: boolean; team: Team | null; onClose(): void; onSaved?(): void }) {
  const { save } = useTeamMutations();
  return (
    <RecordDialog
      open={open}
      record={team}
      prefix="teams"
      saveErrorKey="teams.saveError"
      onClose={onClose}
      onSave={async (fields) => {
        await save.mutateAsync({ id: team?.publicId ?? null, body: fields });
        onSaved?.();
      }}
    />
  );
}
