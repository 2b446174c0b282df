// Debian's chromium, headless, through playwright-core (which never downloads a browser): found on
// PATH or given by PUSHERS_CHROMIUM, on a profile folder of the caller's so that a second launch
// on the same folder sees what the first stored (IndexedDB included).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

// playwright-core from the folder where `npm ci` put it (PUSHERS_WEB_MODULES), else from beside
// this file.
function playwright() {
  const modules = process.env.PUSHERS_WEB_MODULES;
  const from = modules ? path.join(path.resolve(modules), 'package.json') : import.meta.url;
  return createRequire(from)('playwright-core');
}

export function findChromium() {
  const named = process.env.PUSHERS_CHROMIUM;
  if (named) {
    if (!fs.existsSync(named)) throw new Error(`PUSHERS_CHROMIUM=${named} does not exist`);
    return named;
  }
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it) and PUSHERS_CHROMIUM is not set');
}

// Flags that keep a headless run quiet on a machine without outside network: no background
// requests, no component updates, no first-run pages.
const flags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// A persistent context (one profile folder) with a page of `width` x `height` CSS pixels at
// `scale` device pixels each, touch enabled. Chromium's sandbox stays on, but for root, where
// chromium will not start with it.
export async function launch(profile, { width = 540, height = 960, scale = 1 } = {}) {
  const { chromium } = playwright();
  fs.mkdirSync(profile, { recursive: true });
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: flags,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: true,
  });
}
