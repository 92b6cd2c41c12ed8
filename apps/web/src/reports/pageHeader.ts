import { reportDate } from './reportDates';
import type { ReportContext } from './reportContext';
import type { ReportSection } from './sections';

export function pageHeader(title: string, context: ReportContext, scope?: string): ReportSection {
  const { t } = context;
  return {
    type: 'pageHeader',
    data: {
      title,
      organizationLabel: t('reports.pdf.organization'),
      organization: context.organisation || '—',
      ...(scope !== undefined ? { scopeLabel: t('reports.pdf.scope'), scope } : {}),
      generatedAtLabel: t('reports.pdf.generatedAt'),
      generatedAt: reportDate(context.now, context.zone, context.language, 'long'),
      generatedByLabel: t('reports.pdf.generatedBy'),
      generatedBy: context.userName,
    },
  };
}
