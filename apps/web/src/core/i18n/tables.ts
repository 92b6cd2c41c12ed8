import en from '../../i18n/en.json';
import es from '../../i18n/es.json';
import type { TranslationTables } from './translator';

export const bundledTables: TranslationTables = { en, es };
