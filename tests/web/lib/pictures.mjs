// Facts about a PNG screenshot of `page`, read by the browser's own decoder: how many colours it
// holds, and the colour at given points of the page (in CSS pixels; the picture is in device
// pixels).
export async function pictureFacts(page, png, points = []) {
  return page.evaluate(
    async ({ base64, points }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
      const colours = new Set();
      for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      const at = ({ x, y }) => {
        const scale = window.devicePixelRatio;
        const i = (Math.round(y * scale) * bitmap.width + Math.round(x * scale)) * 4;
        return { r: data[i], g: data[i + 1], b: data[i + 2] };
      };
      return { width: bitmap.width, height: bitmap.height, colours: colours.size, points: points.map(at) };
    },
    { base64: png.toString('base64'), points },
  );
}

// The stars' gold, as the screen shows it.
export const isGold = (c) => c.r > 200 && c.g > 150 && c.b < 120;
