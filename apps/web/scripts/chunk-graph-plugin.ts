import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, relative } from 'node:path';
import type { Plugin } from 'vite';

export interface ChunkRecord {
  file: string;
  /** The source module that made this chunk, relative to the project (src/…), or null for a shared chunk. */
  source: string | null;
  isEntry: boolean;
  isDynamicEntry: boolean;
  imports: string[];
  dynamicImports: string[];
}

/**
 * Writes the chunk graph of a production build beside (not into) the output folder, so the
 * bundle-size report can tell what each screen downloads without the graph being shipped.
 */
export function chunkGraph(file: string): Plugin {
  return {
    name: 'vorandell-chunk-graph',
    apply: 'build',
    generateBundle(_options, bundle) {
      const root = process.cwd();
      const chunks: ChunkRecord[] = [];
      for (const output of Object.values(bundle)) {
        if (output.type !== 'chunk') continue;
        chunks.push({
          file: output.fileName,
          source: output.facadeModuleId ? relative(root, output.facadeModuleId.replace(/^\0/, '')) : null,
          isEntry: output.isEntry,
          isDynamicEntry: output.isDynamicEntry,
          imports: output.imports,
          dynamicImports: output.dynamicImports,
        });
      }
      mkdirSync(dirname(file), { recursive: true });
      writeFileSync(file, JSON.stringify(chunks, null, 1));
    },
  };
}
