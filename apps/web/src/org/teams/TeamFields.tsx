import { useTranslation } from 'react-i18next';
import { ColoredRecord } from '../spaces/ColorChip';
import { RecordField, type RecordFieldProps } from '../spaces/RecordField';
import { useTeams } from './teams';

export function TeamField(props: RecordFieldProps) {
  const { t } = useTranslation();
  const teams = useTeams();
  return <RecordField {...props} label={t('teams.field')} noneLabel={t('teams.none')} records={teams.data ?? []} />;
}

/** The team of a work item, as a chip or (with `dot`) a coloured dot. */
export function TeamChip({ teamId, dot }: { teamId: string | null | undefined; dot?: boolean }) {
  const teams = useTeams();
  return <ColoredRecord id={teamId} records={teams.data} dot={dot} />;
}
