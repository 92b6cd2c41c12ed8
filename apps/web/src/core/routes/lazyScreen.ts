import { lazy, type ComponentType } from 'react';
import { allTexts } from '../i18n/setup';

/**
 * A screen loaded with its route: its code and the libraries only it uses become a chunk of their
 * own, fetched the first time the route is shown. It is shown once the whole translation table is
 * there too (start-up loads only the first screen's texts before painting).
 */
export function lazyScreen<Module, Name extends keyof Module>(load: () => Promise<Module>, name: Name) {
  type Screen = Module[Name] extends ComponentType<any> ? Module[Name] : never;
  return lazy(async () => {
    const [module] = await Promise.all([load(), allTexts()]);
    return { default: module[name] as Screen };
  });
}
