// The web build's figures: what a player downloads (raw and gzip-compressed, as a web server
// would send it), and the memory the page holds.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function filesUnder(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? filesUnder(p) : [p];
  });
}

// Per file and in all: bytes as stored and gzip-compressed at level 9.
export function downloadSize(site) {
  const files = filesUnder(site).map((file) => {
    const body = fs.readFileSync(file);
    return { file: path.relative(site, file), bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  });
  const sum = (key) => files.reduce((s, f) => s + f[key], 0);
  return { files, bytes: sum('bytes'), gzip: sum('gzip') };
}

// The game's WebAssembly memory and the page's JS heap (used and reserved, from the DevTools
// protocol's metrics), in bytes.
export async function memory(page, cdp) {
  const wasm = await page.evaluate(() => globalThis.__pushersProbes?.memory?.buffer.byteLength ?? null);
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? null;
  return { wasm, jsHeapUsed: metric('JSHeapUsedSize'), jsHeapTotal: metric('JSHeapTotalSize') };
}

export const mib = (bytes) => (bytes === null ? 'n/a' : `${(bytes / 1048576).toFixed(2)} MiB`);
