import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDisplayTimeZone } from '../core/i18n/hooks';
import { ensureTables } from '../core/i18n/setup';
import { useSession } from '../core/session/sessionStore';
import type { DashboardScope } from '../dashboard/dashboardStats';
import { useProfile } from '../org/profileStore';
import { useTenant } from '../org/tenantStore';
import { reminderApi, taskApi } from '../work/workApi';
import { fetchAnalytics, reportKeys } from './analytics';
import { reportLogo } from './logo';
import { overviewReport, parseBreakdown } from './overviewReport';
import { createPdfRenderer, makePdfWorker, SupersededError, type PdfRenderer } from './pdfRenderer';
import { readAllPages } from './readAll';
import { firstName, organisationName, type ReportContext } from './reportContext';
import { reportLanguage } from './reportLanguage';
import type { ReportType } from './reportTypes';
import { PRODUCT_NAME, type ReportSection } from './sections';
import { reminderReport, taskReport } from './workReports';

export interface ReportPreview {
  open: boolean;
  busy: boolean;
  error: string | null;
  url: string | null;
}

const CLOSED: ReportPreview = { open: false, busy: false, error: null, url: null };

/** A failure meant for the reader of the dialog rather than a programming fault's text. */
class ReportDataError extends Error {}

/**
 * Generates a report: builds its context and sections, renders them in the screen's PDF worker and
 * holds the preview's state. Only the latest generation may show anything: an older one that
 * finishes late is dropped, and so is anything that arrives after the dialog closed.
 */
export function useReportGenerator() {
  const { t, i18n } = useTranslation();
  const queryClient = useQueryClient();
  const zone = useDisplayTimeZone();
  const profile = useProfile((state) => state.profile);
  const tenant = useTenant((state) => state.info);
  const sessionUser = useSession((state) => state.user);
  const sessionTenant = useSession((state) => state.tenantName);
  const [preview, setPreview] = useState<ReportPreview>(CLOSED);
  const renderer = useRef<PdfRenderer | null>(null);
  const generation = useRef(0);

  // Leaving the screen ends the worker; the dialog's own clean-up releases the PDF's URL.
  useEffect(
    () => () => {
      generation.current += 1;
      renderer.current?.dispose();
      renderer.current = null;
    },
    [],
  );

  const context = useCallback(async (): Promise<ReportContext> => {
    const language = reportLanguage({
      organisationLanguage: tenant?.language,
      organisationLanguageConfigured: tenant?.languageConfigured,
      ownerLanguage: tenant?.ownerLanguage,
      userPreference: profile?.preferences?.language,
      userLocale: profile?.locale ?? sessionUser?.locale,
      interfaceLanguage: i18n.language,
    });
    await ensureTables(language);
    return {
      language,
      t: i18n.getFixedT(language),
      zone,
      now: new Date(),
      userName: firstName(profile?.name, sessionUser?.name),
      email: firstName(profile?.email, sessionUser?.email),
      organisation: organisationName(tenant?.name, sessionTenant),
    };
  }, [tenant, profile, sessionUser, sessionTenant, i18n, zone]);

  const sections = useCallback(
    async (type: ReportType, scope: DashboardScope, report: ReportContext): Promise<ReportSection[]> => {
      if (type === 'reminders') return reminderReport(await readAllPages((offset, signal) => reminderApi.mine(undefined, signal, offset)), report);
      if (type === 'tasks') return taskReport(await readAllPages((offset, signal) => taskApi.mine(undefined, signal, offset)), report);
      // The figures are asked for again at each generation: a report prints what is true now.
      const raw = await queryClient
        .fetchQuery({ queryKey: reportKeys.analytics(scope), queryFn: ({ signal }) => fetchAnalytics(scope, signal), staleTime: 0 })
        .catch(() => null);
      const breakdown = parseBreakdown(raw);
      if (!breakdown) throw new ReportDataError(t('reports.analyticsError'));
      return overviewReport(breakdown, scope, report);
    },
    [queryClient, t],
  );

  const generate = useCallback(
    async (type: ReportType, scope: DashboardScope) => {
      const mine = ++generation.current;
      const current = () => generation.current === mine;
      renderer.current?.cancel();
      setPreview({ open: true, busy: true, error: null, url: null });
      try {
        const report = await context();
        const built = await sections(type, scope, report);
        const logoDataUrl = await reportLogo(tenant?.logoUrl);
        if (!current()) return;
        renderer.current ??= createPdfRenderer(makePdfWorker);
        const blob = await renderer.current.render({
          sections: built,
          orientation: 'portrait',
          user: { name: report.userName, email: report.email },
          company: { name: report.organisation, subtitle: PRODUCT_NAME },
          branding: { tenantName: report.organisation, logoDataUrl },
        });
        if (!current()) return;
        setPreview({ open: true, busy: false, error: null, url: URL.createObjectURL(blob) });
      } catch (failure) {
        if (!current() || failure instanceof SupersededError) return;
        setPreview({ open: true, busy: false, error: failure instanceof Error ? failure.message : String(failure), url: null });
      }
    },
    [context, sections, tenant],
  );

  const close = useCallback(() => {
    generation.current += 1;
    renderer.current?.cancel();
    setPreview(CLOSED);
  }, []);

  return { preview, generate, close };
}
