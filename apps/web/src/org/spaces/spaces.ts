import { useQuery } from '@tanstack/react-query';
import { http, unwrap } from '../../core/api/http';

export type SpaceViewType = 'list' | 'board';

/** A space is called a group in the API. */
export interface Space {
  publicId: string;
  name: string;
  description: string | null;
  /** A swatch colour; null shows the theme's primary colour. */
  color: string | null;
  defaultViewType: SpaceViewType;
}

export const spacesKey = ['groups'] as const;

export const viewTypeLabelKey = (viewType: SpaceViewType) => `groups.viewTypes.${viewType}`;

export const spacesApi = {
  list: () => unwrap<Space[]>(http.get('/groups')),
};

export function useSpaces() {
  return useQuery({ queryKey: spacesKey, queryFn: spacesApi.list });
}
