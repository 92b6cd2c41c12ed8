// Writes a small picture as WebP the way the client's image worker does, and answers with the
// type the engine produced and the first bytes of the result.
self.onmessage = async () => {
  try {
    const canvas = new OffscreenCanvas(64, 48);
    const context = canvas.getContext('2d');
    context.fillStyle = '#3366cc';
    context.fillRect(0, 0, 64, 48);
    const blob = await canvas.convertToBlob({ type: 'image/webp', quality: 0.8 });
    const head = new Uint8Array(await blob.slice(0, 12).arrayBuffer());
    self.postMessage({ type: blob.type, riff: String.fromCharCode(...head.slice(0, 4)), webp: String.fromCharCode(...head.slice(8, 12)) });
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};
