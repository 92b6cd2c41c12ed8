/**
 * Hands an address to the web view as a file download: no new window, no referrer. Without a name
 * the server's (or the address's) is used.
 */
export function startDownload(url: string, name = ''): void {
  const link = document.createElement('a');
  link.href = url;
  link.rel = 'noreferrer';
  link.download = name;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
}
