import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactNode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { changeLanguage } from '../core/i18n/setup';
import { AppThemeProvider } from '../core/theme/AppThemeProvider';
import { DialogStackProvider } from '../core/ui/dialog-stack';
import { TagManagerDialog } from './TagManagerDialog';
import { TagPicker } from './TagPicker';
import { tagsApi, type Tag } from './tags';

let stored: Tag[];

function withCache(node: ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <AppThemeProvider>
        <DialogStackProvider>{node}</DialogStackProvider>
      </AppThemeProvider>
    </QueryClientProvider>,
  );
}

beforeEach(async () => {
  await changeLanguage('es');
  stored = [{ publicId: 't1', name: 'Urgente', color: '#d32f2f' }];
  vi.restoreAllMocks();
  vi.spyOn(tagsApi, 'list').mockImplementation(async () => [...stored]);
  vi.spyOn(tagsApi, 'create').mockImplementation(async ({ name, color }) => {
    const tag = { publicId: `t${stored.length + 1}`, name: name.trim(), color: color ?? null };
    stored.push(tag);
    return tag;
  });
  vi.spyOn(tagsApi, 'remove').mockImplementation(async (id) => {
    stored = stored.filter((tag) => tag.publicId !== id);
    return { status: 204, data: {} };
  });
});

const SLOW = { timeout: 20_000 };

describe('tag picker', SLOW, () => {
  function Harness() {
    const [ids, setIds] = useState<string[]>([]);
    return (
      <>
        <TagPicker value={ids} onChange={setIds} />
        <output aria-label="ids">{ids.join(',')}</output>
      </>
    );
  }

  it('offers to create a name no tag has (ignoring case), and chooses the new tag', async () => {
    withCache(<Harness />);
    const field = screen.getByRole('combobox', { name: 'Etiquetas' });
    await userEvent.type(field, 'URGENTE');
    expect(within(screen.getByRole('listbox')).queryByText('+ URGENTE')).toBeNull();
    await userEvent.clear(field);
    await userEvent.type(field, '  Cliente ');
    await userEvent.click(within(screen.getByRole('listbox')).getByText('+ Cliente'));
    expect(vi.mocked(tagsApi.create).mock.calls[0]![0]).toEqual({ name: 'Cliente' });
    expect(await screen.findByLabelText('ids')).toHaveTextContent('t2');
  });
});

describe('tag manager', SLOW, () => {
  it('adds with the first swatch, edits, and resets the form when the tag being edited is deleted', async () => {
    withCache(<TagManagerDialog open onClose={() => undefined} />);
    const dialog = await screen.findByRole('dialog', { name: 'Gestionar etiquetas' });
    const add = within(dialog).getByRole('button', { name: 'Añadir' });
    expect(add).toBeDisabled();
    await userEvent.type(within(dialog).getByRole('textbox', { name: 'Nombre' }), 'Proveedores{Enter}');
    expect(vi.mocked(tagsApi.create).mock.calls[0]![0]).toEqual({ name: 'Proveedores', color: expect.stringMatching(/^#/) });
    expect(await within(dialog).findByText('Proveedores')).toBeInTheDocument();
    expect(within(dialog).getByRole('textbox', { name: 'Nombre' })).toHaveValue('');

    await userEvent.click(within(dialog).getByRole('button', { name: 'Editar: Urgente' }));
    expect(screen.getByRole('dialog', { name: 'Editar etiqueta' })).toBeInTheDocument();
    expect(within(dialog).getByRole('textbox', { name: 'Nombre' })).toHaveValue('Urgente');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Eliminar: Urgente' }));
    expect(within(dialog).getByRole('textbox', { name: 'Nombre' })).toHaveValue('');
    expect(screen.getByRole('dialog', { name: 'Gestionar etiquetas' })).toBeInTheDocument();
  });
});
