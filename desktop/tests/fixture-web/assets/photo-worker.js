// Makes a camera-sized photo and prepares it for upload the way the client's image worker does:
// at most 1920 pixels a side, written as WebP, where this engine can write WebP; where it cannot,
// the photo goes as it is. Answers with the original's size and type and the file to send.
const MAX_SIDE = 1920;

async function canWriteWebp() {
  const blob = await new OffscreenCanvas(2, 2).convertToBlob({ type: 'image/webp' });
  return blob.type === 'image/webp';
}

// 4000 x 3000 with gradients and noise, so that it compresses like a photo rather than a flat fill.
async function photo() {
  const canvas = new OffscreenCanvas(4000, 3000);
  const context = canvas.getContext('2d');
  const gradient = context.createLinearGradient(0, 0, 4000, 3000);
  gradient.addColorStop(0, '#203a5c');
  gradient.addColorStop(0.5, '#d9a441');
  gradient.addColorStop(1, '#3f7f4f');
  context.fillStyle = gradient;
  context.fillRect(0, 0, 4000, 3000);
  const noise = context.createImageData(4000, 300);
  for (let i = 0; i < noise.data.length; i += 4) {
    const v = (Math.random() * 255) | 0;
    noise.data[i] = v;
    noise.data[i + 1] = 255 - v;
    noise.data[i + 2] = (v * 7) & 255;
    noise.data[i + 3] = 60;
  }
  for (let y = 0; y < 3000; y += 300) context.putImageData(noise, 0, y);
  return canvas.convertToBlob({ type: 'image/jpeg', quality: 0.92 });
}

self.onmessage = async () => {
  try {
    const original = await photo();
    let file = original;
    const webp = await canWriteWebp();
    if (webp) {
      const bitmap = await createImageBitmap(original);
      const scale = Math.min(1, MAX_SIDE / Math.max(bitmap.width, bitmap.height));
      const canvas = new OffscreenCanvas(Math.round(bitmap.width * scale), Math.round(bitmap.height * scale));
      canvas.getContext('2d').drawImage(bitmap, 0, 0, canvas.width, canvas.height);
      bitmap.close();
      file = await canvas.convertToBlob({ type: 'image/webp', quality: 0.8 });
    }
    self.postMessage({ webp, originalType: original.type, originalBytes: original.size, file });
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};
