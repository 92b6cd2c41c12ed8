import { render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it } from 'vitest';
import { changeLanguage } from '../core/i18n/setup';
import { AppThemeProvider } from '../core/theme/AppThemeProvider';
import type { Attachment } from '../notes/notesApi';
import { AttachmentGallery } from './AttachmentGallery';
import { PendingFiles } from './PendingFiles';

beforeEach(() => changeLanguage('es'));

/** A picked file whose size, like a file on disk in the browser, costs a call each time it is read. */
function diskFile(name: string, reads: Map<string, number>) {
  const file = new File(['%PDF-1.4'], name, { type: 'application/pdf' });
  Object.defineProperty(file, 'size', {
    get: () => {
      reads.set(name, (reads.get(name) ?? 0) + 1);
      return 5 * 1_048_576;
    },
  });
  return file;
}

describe('pending files', () => {
  it('reads each size once, however often the text beside them changes', async () => {
    const reads = new Map<string, number>();
    const files = Array.from({ length: 20 }, (_, index) => diskFile(`informe-${index + 1}.pdf`, reads));
    const remove = () => undefined;
    let type: (text: string) => void = () => undefined;
    function Composer() {
      const [text, setText] = useState('');
      type = setText;
      return (
        <AppThemeProvider>
          <p>{text}</p>
          <PendingFiles files={files} onRemove={remove} />
        </AppThemeProvider>
      );
    }
    render(<Composer />);
    expect(screen.getByText('informe-20.pdf · 5.0 MB')).toBeInTheDocument();
    for (const text of ['I', 'In', 'Inf', 'Info']) {
      type(text);
      await screen.findByText(text);
    }
    expect([...reads.values()]).toEqual(Array(20).fill(1));
  });
});

describe('attachment gallery', () => {
  const stored = (index: number, contentType: string): Attachment => ({
    publicId: `a${index}`,
    filename: `${contentType.startsWith('image/') ? 'foto' : 'informe'}-${index}`,
    contentType,
    sizeBytes: 1024,
  });

  it('shows every file of a large note, pictures first, after drawing the first few with the card', async () => {
    // Fifteen documents, then five pictures: the pictures lead once sorted.
    const attachments = [...Array.from({ length: 15 }, (_, index) => stored(index, 'application/pdf')), ...Array.from({ length: 5 }, (_, index) => stored(15 + index, 'image/webp'))];
    render(
      <AppThemeProvider>
        <AttachmentGallery attachments={attachments} resolve={() => new Promise(() => undefined)} />
      </AppThemeProvider>,
    );
    await waitFor(() => expect(screen.getAllByRole('button', { name: / · / })).toHaveLength(20));
    const names = screen.getAllByRole('button', { name: / · / }).map((tile) => tile.getAttribute('aria-label')!.split(' · ')[0]);
    expect(names.slice(0, 5)).toEqual(['foto-15', 'foto-16', 'foto-17', 'foto-18', 'foto-19']);
    expect(names.slice(5)).toEqual(Array.from({ length: 15 }, (_, index) => `informe-${index}`));
  });
});
