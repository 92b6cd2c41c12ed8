import Button from '@mui/material/Button';
import Collapse from '@mui/material/Collapse';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { AppIcon } from '../core/ui/icons';
import type { Task } from '../work/records';
import { AssignmentsSection } from './AssignmentsSection';

/** Collapsed at first: the assignments are loaded only once someone opens the panel. */
export function AssignmentsPanel({ task }: { task: Pick<Task, 'publicId' | 'teamId'> }) {
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  return (
    <>
      <Button
        size="small"
        aria-expanded={expanded}
        onClick={() => setExpanded((current) => !current)}
        endIcon={<AppIcon name="action.expand" fontSize="small" sx={{ transform: expanded ? 'rotate(180deg)' : undefined }} />}
      >
        {t('tasks.assignments')}
      </Button>
      <Collapse in={expanded} unmountOnExit>
        <AssignmentsSection task={task} />
      </Collapse>
    </>
  );
}
