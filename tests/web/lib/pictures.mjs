// Facts about a PNG screenshot of `page`, read by the browser's own decoder: how many colours it
// holds (within `region`, {x, y, width, height}, when given), and the colour at given points of the
// page (all in CSS pixels; the picture is in device pixels).
export async function pictureFacts(page, png, points = [], region = null) {
  return page.evaluate(
    async ({ base64, points, region }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
      const scale = window.devicePixelRatio;
      const box = region ?? { x: 0, y: 0, width: bitmap.width / scale, height: bitmap.height / scale };
      const [left, top] = [Math.round(box.x * scale), Math.round(box.y * scale)];
      const right = Math.min(bitmap.width, Math.round((box.x + box.width) * scale));
      const bottom = Math.min(bitmap.height, Math.round((box.y + box.height) * scale));
      const colours = new Set();
      for (let y = top; y < bottom; ++y)
        for (let x = left, i = (y * bitmap.width + x) * 4; x < right; ++x, i += 4)
          colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      const at = ({ x, y }) => {
        const i = (Math.round(y * scale) * bitmap.width + Math.round(x * scale)) * 4;
        return { r: data[i], g: data[i + 1], b: data[i + 2] };
      };
      return { width: bitmap.width, height: bitmap.height, colours: colours.size, points: points.map(at) };
    },
    { base64: png.toString('base64'), points, region },
  );
}

// The stars' gold, as the screen shows it.
export const isGold = (c) => c.r > 200 && c.g > 150 && c.b < 120;
