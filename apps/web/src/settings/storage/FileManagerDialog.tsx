import Alert from '@mui/material/Alert';
import Box from '@mui/material/Box';
import Button from '@mui/material/Button';
import Checkbox from '@mui/material/Checkbox';
import IconButton from '@mui/material/IconButton';
import MenuItem from '@mui/material/MenuItem';
import Stack from '@mui/material/Stack';
import Table from '@mui/material/Table';
import TableBody from '@mui/material/TableBody';
import TableCell from '@mui/material/TableCell';
import TableContainer from '@mui/material/TableContainer';
import TableHead from '@mui/material/TableHead';
import TablePagination from '@mui/material/TablePagination';
import TableRow from '@mui/material/TableRow';
import TextField from '@mui/material/TextField';
import Tooltip from '@mui/material/Tooltip';
import Typography from '@mui/material/Typography';
import { keepPreviousData, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatBytes, formatMegabytes } from '../../attachments/fileRules';
import { useFormatters } from '../../core/i18n/hooks';
import type { SettingsSectionProps } from '../../core/settings/sections';
import { ConfirmDialog, DialogShell } from '../../core/ui';
import { AppIcon } from '../../core/ui/icons';
import { ENTITY_TYPES, storageApi, storageKeys, type FileQuery, type FileSort, type StorageSummary, type StoredEntityType } from './storageApi';
import { pageRange, pageWithin } from './storageRules';

const PAGE_SIZE = 25;
/** Lists that show what a purge changed. */
const AFFECTED_BY_PURGE = [['storage'], ['notes'], ['tasks'], ['reminders'], ['assignments'], ['subscription']];

interface FileManagerDialogProps extends SettingsSectionProps {
  open: boolean;
  summary: StorageSummary;
  /** Organisation editors see every file and may recalculate and clean up. */
  editor: boolean;
  onClose(): void;
}

/** The organisation's files (or the user's own): search, sort, select and delete, recalculate and clean up. */
export function FileManagerDialog({ open, summary, editor, onClose, notify }: FileManagerDialogProps) {
  const { t } = useTranslation();
  const formatters = useFormatters();
  const queryClient = useQueryClient();
  const [query, setQuery] = useState<FileQuery>({ page: 0, limit: PAGE_SIZE, entityType: null, search: '', sort: 'size', order: 'desc' });
  const [selected, setSelected] = useState<Map<string, number>>(new Map());
  const [confirm, setConfirm] = useState<'purge' | 'cleanup' | null>(null);
  const [busy, setBusy] = useState<'purge' | 'reconcile' | 'cleanup' | null>(null);

  const files = useQuery({
    queryKey: storageKeys.files(query),
    queryFn: ({ signal }) => storageApi.files(query, signal),
    enabled: open,
    placeholderData: keepPreviousData,
  });
  const items = files.data?.items ?? [];
  const total = files.data?.totalItems ?? 0;

  useEffect(() => {
    if (!open) return;
    setSelected(new Map());
    setQuery((before) => ({ ...before, page: 0 }));
  }, [open]);
  // A purge can leave the page past the end: show the last page that still has rows.
  useEffect(() => {
    if (files.data && query.page > 0 && pageWithin(query.page, total, PAGE_SIZE) !== query.page) {
      setQuery((before) => ({ ...before, page: pageWithin(before.page, total, PAGE_SIZE) }));
    }
  }, [files.data, total, query.page]);

  // Any change of what is listed starts again at the first page with nothing selected.
  const change = (changes: Partial<FileQuery>) => {
    setSelected(new Map());
    setQuery((before) => ({ ...before, page: 0, ...changes }));
  };
  const selectedBytes = useMemo(() => [...selected.values()].reduce((sum, bytes) => sum + bytes, 0), [selected]);
  const pageIds = items.map((file) => file.publicId);
  const selectedOnPage = pageIds.filter((id) => selected.has(id)).length;
  const toggle = (id: string, bytes: number) =>
    setSelected((before) => {
      const next = new Map(before);
      if (next.has(id)) next.delete(id);
      else next.set(id, bytes);
      return next;
    });
  const togglePage = () =>
    setSelected((before) => {
      const next = new Map(before);
      const all = selectedOnPage === items.length;
      for (const file of items) {
        if (all) next.delete(file.publicId);
        else next.set(file.publicId, file.sizeBytes);
      }
      return next;
    });

  const run = async <T,>(kind: NonNullable<typeof busy>, work: () => Promise<T>, done: (answer: T) => string, invalidate: string[][]) => {
    setBusy(kind);
    try {
      const answer = await work();
      notify('success', done(answer));
      await Promise.all(invalidate.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
      return true;
    } catch {
      notify('error', t('common.error'));
      return false;
    } finally {
      setBusy(null);
    }
  };
  const purge = async () => {
    const ok = await run('purge', () => storageApi.purge([...selected.keys()]), (answer) => t('storage.manager.purged', { count: answer.deleted, size: formatBytes(answer.freedBytes) }), AFFECTED_BY_PURGE);
    if (ok) {
      setSelected(new Map());
      setConfirm(null);
    }
  };
  const cleanup = async () => {
    const ok = await run('cleanup', storageApi.cleanupOrphans, (answer) => t('storage.manager.cleaned', { count: answer.deleted, size: formatBytes(answer.bytesFreed) }), [['storage']]);
    if (ok) setConfirm(null);
  };
  const reconcile = () => void run('reconcile', storageApi.reconcile, (answer) => t('storage.manager.reconciled', { size: formatBytes(answer.storageBytes) }), [['storage']]);

  const range = pageRange(query.page, PAGE_SIZE, total);
  const tile = (label: string, value: string) => (
    <Box sx={{ flex: 1, minWidth: 120, p: 1.5, border: 1, borderColor: 'divider', borderRadius: 1 }}>
      <Typography variant="caption" color="text.secondary">
        {label}
      </Typography>
      <Typography variant="h6">{value}</Typography>
    </Box>
  );

  return (
    <DialogShell open={open} onClose={onClose} title={t('storage.manager.title')} maxWidth="lg" footer={<Button onClick={onClose}>{t('common.close')}</Button>}>
      <Stack spacing={2}>
        <Stack direction="row" spacing={1} sx={{ flexWrap: 'wrap', rowGap: 1 }}>
          {tile(t('storage.manager.used'), formatBytes(summary.usedBytes))}
          {tile(t('storage.manager.limit'), formatMegabytes(summary.effectiveMb))}
          {tile(t('storage.manager.files'), String(summary.attachmentCount))}
          {tile(t('storage.manager.addon'), formatMegabytes(summary.addonMb))}
        </Stack>
        <Stack direction={{ xs: 'column', md: 'row' }} spacing={1} sx={{ alignItems: { md: 'center' } }}>
          <TextField
            label={t('storage.manager.search')}
            value={query.search}
            onChange={(event) => change({ search: event.target.value })}
            sx={{ minWidth: 220 }}
            slotProps={{
              input: {
                endAdornment: query.search ? (
                  <IconButton aria-label={t('common.clear')} onClick={() => change({ search: '' })}>
                    <AppIcon name="action.delete" fontSize="small" />
                  </IconButton>
                ) : undefined,
              },
            }}
          />
          <TextField select label={t('storage.manager.module')} value={query.entityType ?? ''} onChange={(event) => change({ entityType: (event.target.value || null) as StoredEntityType | null })} sx={{ minWidth: 200 }}>
            <MenuItem value="">{t('common.all')}</MenuItem>
            {ENTITY_TYPES.map((type) => (
              <MenuItem key={type} value={type}>
                {t(`storage.entityTypes.${type}`)}
              </MenuItem>
            ))}
          </TextField>
          <TextField select label={t('storage.manager.sortBy')} value={query.sort} onChange={(event) => change({ sort: event.target.value as FileSort })} sx={{ minWidth: 140 }}>
            {(['size', 'date', 'name'] as const).map((sort) => (
              <MenuItem key={sort} value={sort}>
                {t(`storage.manager.sort.${sort}`)}
              </MenuItem>
            ))}
          </TextField>
          <Tooltip title={t(query.order === 'desc' ? 'storage.manager.desc' : 'storage.manager.asc')}>
            <IconButton aria-label={t(query.order === 'desc' ? 'storage.manager.desc' : 'storage.manager.asc')} onClick={() => change({ order: query.order === 'desc' ? 'asc' : 'desc' })}>
              <AppIcon name={query.order === 'desc' ? 'action.moveDown' : 'action.moveUp'} fontSize="small" />
            </IconButton>
          </Tooltip>
          <Box sx={{ flex: 1 }} />
          {editor && (
            <>
              <Button variant="outlined" disabled={busy !== null} onClick={reconcile}>
                {t('storage.manager.reconcile')}
              </Button>
              <Button variant="outlined" color="warning" disabled={busy !== null} onClick={() => setConfirm('cleanup')}>
                {t('storage.manager.cleanup')}
              </Button>
            </>
          )}
        </Stack>
        {files.isError && <Alert severity="error">{t('common.error')}</Alert>}
        <TableContainer sx={{ maxHeight: 380 }}>
          <Table stickyHeader>
            <TableHead>
              <TableRow>
                <TableCell padding="checkbox">
                  <Checkbox
                    checked={items.length > 0 && selectedOnPage === items.length}
                    indeterminate={selectedOnPage > 0 && selectedOnPage < items.length}
                    disabled={items.length === 0}
                    onChange={togglePage}
                    slotProps={{ input: { 'aria-label': t('storage.manager.files') } }}
                  />
                </TableCell>
                <TableCell>{t('storage.manager.file')}</TableCell>
                <TableCell>{t('storage.manager.parent')}</TableCell>
                <TableCell align="right">{t('storage.manager.size')}</TableCell>
                <TableCell>{t('storage.manager.date')}</TableCell>
              </TableRow>
            </TableHead>
            <TableBody>
              {files.isPending && (
                <TableRow>
                  <TableCell colSpan={5}>{t('common.loading')}</TableCell>
                </TableRow>
              )}
              {!files.isPending && items.length === 0 && (
                <TableRow>
                  <TableCell colSpan={5}>{t('storage.manager.empty')}</TableCell>
                </TableRow>
              )}
              {items.map((file) => (
                <TableRow key={file.publicId} hover selected={selected.has(file.publicId)}>
                  <TableCell padding="checkbox">
                    <Checkbox checked={selected.has(file.publicId)} onChange={() => toggle(file.publicId, file.sizeBytes)} slotProps={{ input: { 'aria-label': file.filename } }} />
                  </TableCell>
                  <TableCell>
                    <Typography variant="body2">{file.filename}</Typography>
                    <Typography variant="caption" color="text.secondary">
                      {t(`storage.entityTypes.${file.entityType}`)}
                    </Typography>
                  </TableCell>
                  <TableCell>{file.entityLabel ?? file.entityPublicId.slice(0, 8)}</TableCell>
                  <TableCell align="right">{formatBytes(file.sizeBytes)}</TableCell>
                  <TableCell>{formatters.dateTime(file.createdAt, undefined, true)}</TableCell>
                </TableRow>
              ))}
            </TableBody>
          </Table>
        </TableContainer>
        <Stack direction="row" spacing={2} sx={{ alignItems: 'center', flexWrap: 'wrap' }}>
          <Typography variant="body2">{t('storage.manager.selected', { count: selected.size, size: formatBytes(selectedBytes) })}</Typography>
          <Button variant="contained" color="error" disabled={selected.size === 0 || busy !== null} onClick={() => setConfirm('purge')}>
            {t('storage.manager.purge')}
          </Button>
          <Box sx={{ flex: 1 }} />
          <TablePagination
            component="div"
            count={total}
            page={Math.min(query.page, Math.max(0, Math.ceil(total / PAGE_SIZE) - 1))}
            rowsPerPage={PAGE_SIZE}
            rowsPerPageOptions={[PAGE_SIZE]}
            labelDisplayedRows={() => t('storage.manager.range', { from: range.from, to: range.to, count: total })}
            onPageChange={(_event, page) => {
              setSelected(new Map());
              setQuery((before) => ({ ...before, page }));
            }}
          />
        </Stack>
      </Stack>
      <ConfirmDialog
        open={confirm === 'purge'}
        title={t('storage.manager.purgeTitle')}
        message={t('storage.manager.purgeMessage', { count: selected.size, size: formatBytes(selectedBytes) })}
        color="error"
        confirmLabel={t('common.delete')}
        busy={busy === 'purge'}
        onConfirm={purge}
        onClose={() => setConfirm(null)}
      />
      <ConfirmDialog
        open={confirm === 'cleanup'}
        title={t('storage.manager.cleanupTitle')}
        message={t('storage.manager.cleanupMessage')}
        color="warning"
        confirmLabel={t('storage.manager.cleanup')}
        busy={busy === 'cleanup'}
        onConfirm={cleanup}
        onClose={() => setConfirm(null)}
      />
    </DialogShell>
  );
}
