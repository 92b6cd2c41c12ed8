import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { FIRST_SCREEN_KEYS, pickKeys } from '../src/core/i18n/table-parts.ts';

const QUERY = '?first-screen';

/**
 * `import('…/es.json?first-screen')` gives only the texts the first screen needs, as a chunk of
 * its own, so start-up does not wait for the whole table.
 */
export function firstScreenTexts(): Plugin {
  return {
    name: 'vorandell-first-screen-texts',
    enforce: 'pre',
    async resolveId(source, importer) {
      if (!source.endsWith(`.json${QUERY}`)) return null;
      const resolved = await this.resolve(source.slice(0, -QUERY.length), importer, { skipSelf: true });
      return resolved ? `\0${resolved.id}${QUERY}` : null;
    },
    load(id) {
      if (!id.startsWith('\0') || !id.endsWith(QUERY)) return null;
      const file = id.slice(1, -QUERY.length);
      this.addWatchFile(file);
      const table = pickKeys(JSON.parse(readFileSync(file, 'utf8')), FIRST_SCREEN_KEYS);
      return `export default ${JSON.stringify(table)};`;
    },
  };
}
