import { PRODUCT_NAME } from './sections';
import type { ReportLanguage } from './reportLanguage';

/** Everything a report's sections are built from besides its data; fixed at each generation. */
export interface ReportContext {
  language: ReportLanguage;
  /** Texts in the report language, whatever the interface speaks. */
  t: (key: string) => string;
  zone: string;
  /** The generation instant. */
  now: Date;
  userName: string;
  email: string;
  organisation: string;
}

/** The first name that is set, for the organisation with the product's as the last resort. */
export const firstName = (...names: (string | null | undefined)[]): string => names.find((name) => typeof name === 'string' && name.trim() !== '')?.trim() ?? '';
export const organisationName = (...names: (string | null | undefined)[]): string => firstName(...names) || PRODUCT_NAME;
