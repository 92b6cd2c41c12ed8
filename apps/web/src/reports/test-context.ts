import en from '../i18n/en.json';
import es from '../i18n/es.json';
import { createTranslator } from '../core/i18n/translator';
import type { ReportContext } from './reportContext';
import type { ReportLanguage } from './reportLanguage';

const translator = createTranslator({ en, es }, 'en');

/** A report context with the client's real tables, for the tests of this folder. */
export function testContext(changes: Partial<Omit<ReportContext, 't'>> = {}): ReportContext {
  const language = changes.language ?? 'es';
  return {
    language,
    t: translator.getFixedT(language as ReportLanguage),
    zone: 'America/Mexico_City',
    now: new Date('2026-01-05T21:04:00Z'),
    userName: 'Ana Pérez',
    email: 'ana@example.com',
    organisation: 'Acme',
    ...changes,
  };
}
