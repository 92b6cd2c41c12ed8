import { useTranslation } from 'react-i18next';
import { ColoredRecord } from './ColorChip';
import { RecordField, type RecordFieldProps } from './RecordField';
import { useSpaces } from './spaces';

export function SpaceField(props: RecordFieldProps) {
  const { t } = useTranslation();
  const spaces = useSpaces();
  return <RecordField {...props} label={t('groups.field')} noneLabel={t('groups.none')} records={spaces.data ?? []} />;
}

/** The space a work item belongs to, as a chip or (with `dot`) a coloured dot. */
export function SpaceChip({ groupId, dot }: { groupId: string | null | undefined; dot?: boolean }) {
  const spaces = useSpaces();
  return <ColoredRecord id={groupId} records={spaces.data} dot={dot} />;
}
