export type ReportLanguage = 'es' | 'en';

/** "es-MX", " EN_us " → "es", "en"; anything else → null. */
export function normaliseLanguage(value: string | null | undefined): ReportLanguage | null {
  if (typeof value !== 'string') return null;
  const base = value.trim().toLowerCase().split(/[-_]/, 1)[0];
  return base === 'es' || base === 'en' ? base : null;
}

export interface LanguageSources {
  organisationLanguage?: string | null;
  /** The organisation's own language counts only once someone chose it. */
  organisationLanguageConfigured?: boolean;
  ownerLanguage?: string | null;
  userPreference?: string | null;
  userLocale?: string | null;
  interfaceLanguage?: string | null;
}

/**
 * Reports are handed on inside the organisation, so they speak its language before the reader's:
 * the configured organisation language, its owner's, the user's preference (else locale), the
 * interface's, else Spanish.
 */
export function reportLanguage(sources: LanguageSources): ReportLanguage {
  const candidates = [
    sources.organisationLanguageConfigured ? sources.organisationLanguage : null,
    sources.ownerLanguage,
    sources.userPreference || sources.userLocale,
    sources.interfaceLanguage,
  ];
  for (const candidate of candidates) {
    const language = normaliseLanguage(candidate);
    if (language) return language;
  }
  return 'es';
}
