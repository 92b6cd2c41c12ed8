/** What the screen sends the PDF worker: an ordered list of typed sections and who it is for. */

export type Cell = string | number | null | undefined;

export interface PageHeaderData {
  title: string;
  organizationLabel?: string;
  organization?: string;
  scopeLabel?: string;
  scope?: string;
  generatedAtLabel?: string;
  generatedAt?: string;
  generatedByLabel?: string;
  generatedBy?: string;
}

export interface KpiCardsData {
  cards: { title: string; value: Cell }[];
  note?: string;
}

export interface TableColumn {
  key: string;
  label: string;
  type?: 'number';
  align?: 'left' | 'center' | 'right';
}

export interface SummaryTableData {
  title: string;
  columns: TableColumn[];
  /** Rows keyed by column key; a plain array of cells in column order is read too. */
  rows: (Record<string, Cell> | Cell[])[];
}

export type ReportSection =
  | { type: 'pageHeader'; data: PageHeaderData }
  | { type: 'kpiCards'; data: KpiCardsData }
  | { type: 'summaryTable'; data: SummaryTableData };

export interface RenderRequest {
  sections: ReportSection[];
  orientation: 'portrait';
  user: { name: string; email: string };
  company: { name: string; subtitle: string };
  branding: { tenantName: string; logoDataUrl: string | null };
}

export interface RenderReply {
  blob?: Blob;
  error?: string;
}

export const PRODUCT_NAME = 'VORANDELL';
