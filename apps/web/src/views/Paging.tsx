import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import CircularProgress from '@mui/material/CircularProgress';
import Pagination from '@mui/material/Pagination';
import Typography from '@mui/material/Typography';
import useMediaQuery from '@mui/material/useMediaQuery';
import { useTheme } from '@mui/material/styles';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { scrollParentOf } from './virtualRows';

/** Items a page of the narrow-screen pager holds. */
export const PAGER_SIZE = 25;

/** How far ahead of the end of the loaded rows the next page is asked for. */
const LOAD_AHEAD_PX = 800;

/** What a list loaded a page at a time tells the screen. */
export interface PagedList {
  totalItems: number;
  hasMore: boolean;
  isLoadingMore: boolean;
  loadMore(): void;
}

/** "first–last" of a range of items, or "0–0" when there is none. */
export function shownRange(first: number, last: number): string {
  return last < first || last === 0 ? '0–0' : `${first}–${last}`;
}

/**
 * The end of a list that loads as it is scrolled: the next page is asked for before the user
 * reaches the last row, and a button does the same from the keyboard. The caption counts what
 * the server holds, not only what is loaded.
 */
export function LoadMore({ loaded, list }: { loaded: number; list: PagedList }) {
  const { t } = useTranslation();
  const sentinel = useRef<HTMLDivElement>(null);
  const { hasMore, isLoadingMore, loadMore, totalItems } = list;
  // Observed again after every page: when the new rows still end inside the view, no crossing
  // would otherwise be reported and the list would stop short.
  useEffect(() => {
    const element = sentinel.current;
    if (!element || !hasMore || isLoadingMore || typeof IntersectionObserver === 'undefined') return;
    const root = scrollParentOf(element);
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && loadMore(), {
      root: root === document.scrollingElement ? null : root,
      rootMargin: `0px 0px ${LOAD_AHEAD_PX}px 0px`,
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [hasMore, isLoadingMore, loadMore, loaded]);
  if (totalItems === 0) return null;
  return (
    <Box ref={sentinel} sx={{ display: 'flex', alignItems: 'center', justifyContent: 'center', gap: 1, py: 1 }}>
      <Typography variant="caption" color="text.secondary" role="status">
        {t('common.showing', { shown: shownRange(1, loaded), total: totalItems })}
      </Typography>
      {hasMore && (
        <Button size="small" onClick={loadMore} disabled={isLoadingMore} startIcon={isLoadingMore ? <CircularProgress size={14} /> : undefined}>
          {t(isLoadingMore ? 'common.loading' : 'common.loadMore')}
        </Button>
      )}
    </Box>
  );
}

/** The items of one pager page; pages beyond what is loaded are fetched first. */
export function usePagerPage<T>(items: readonly T[], page: number, list: PagedList): T[] {
  const end = (page + 1) * PAGER_SIZE;
  const { hasMore, loadMore } = list;
  useEffect(() => {
    if (items.length < end && hasMore) loadMore();
  }, [items.length, end, hasMore, loadMore]);
  return items.slice(page * PAGER_SIZE, end);
}

/** Page buttons (0-based `page`), with the range shown over the server's total. */
export function Pager({
  page,
  totalItems,
  onPage,
  sticky = true,
  pageSize = PAGER_SIZE,
}: {
  page: number;
  totalItems: number;
  onPage(page: number): void;
  sticky?: boolean;
  pageSize?: number;
}) {
  const { t } = useTranslation();
  const theme = useTheme();
  const narrow = useMediaQuery(theme.breakpoints.down('sm'));
  const pages = Math.max(1, Math.ceil(totalItems / pageSize));
  const first = page * pageSize + 1;
  const last = Math.min(totalItems, (page + 1) * pageSize);
  return (
    <Box
      component="nav"
      aria-label={t('common.pages')}
      sx={{
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'space-between',
        flexWrap: 'wrap',
        gap: 1,
        py: 1,
        ...(sticky && { position: 'sticky', top: 0, zIndex: 2, bgcolor: 'background.default', borderBottom: 1, borderColor: 'divider' }),
      }}
    >
      <Typography variant="caption" color="text.secondary">
        {t('common.showing', { shown: shownRange(first, last), total: totalItems })}
      </Typography>
      <Pagination
        count={pages}
        page={page + 1}
        onChange={(_event, value) => onPage(value - 1)}
        size="small"
        shape="rounded"
        siblingCount={narrow ? 0 : 1}
        boundaryCount={1}
        getItemAriaLabel={(type, number) =>
          type === 'previous' ? t('common.previousPage') : type === 'next' ? t('common.nextPage') : t('common.goToPage', { page: number })
        }
      />
    </Box>
  );
}
