// Drives the game in a browser page as a player would: pointer taps (mouse, or touch through the
// DevTools protocol) at points of the game's canvas, and its screen read through the game's own
// capture request: a file `capture.request` naming a capture, written into its capture folder in
// the page's file system, answered at the next frame by <name>.json (the UI dump) beside it.
import fs from 'node:fs';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class GamePage {
  constructor(page, { shots, captureDir }) {
    this.page = page;
    this.shots = shots;
    this.captureDir = captureDir;
    this.touch = null;
  }

  // Waits until the game's file system is up and its capture folder is there, made if need be.
  async ready(limitMs = 60000) {
    const ok = await this.page
      .waitForFunction(
        (dir) => {
          const fsys = globalThis.FS ?? globalThis.Module?.FS;
          if (!fsys || !globalThis.__pushersProbes?.firstFrameMs) return false;
          if (!fsys.analyzePath(dir).exists) fsys.mkdirTree(dir);
          return true;
        },
        this.captureDir,
        { timeout: limitMs, polling: 50 },
      )
      .then(() => true, () => false);
    if (!ok) throw new Error(`the game drew no frame within ${limitMs} ms (or its file system is not reachable)`);
  }

  // Asks for capture `name`; its UI dump, or null when none came within `limitMs`.
  async capture(name, limitMs = 20000) {
    return this.page.evaluate(
      async ({ dir, name, limitMs }) => {
        const fsys = globalThis.FS ?? globalThis.Module?.FS;
        const request = `${dir}/capture.request`;
        const dump = `${dir}/${name}.json`;
        const exists = (p) => fsys.analyzePath(p).exists;
        if (exists(dump)) fsys.unlink(dump);
        // Written aside and renamed: the game must never read the request before its name is in.
        fsys.writeFile(`${dir}/capture.request.tmp`, `${name}\n`);
        fsys.rename(`${dir}/capture.request.tmp`, request);
        const deadline = performance.now() + limitMs;
        while (performance.now() < deadline) {
          if (!exists(request) && exists(dump)) {
            const text = fsys.readFile(dump, { encoding: 'utf8' });
            fsys.unlink(dump);
            const png = `${dir}/${name}.png`;
            if (exists(png)) fsys.unlink(png);
            return JSON.parse(text);
          }
          await new Promise((r) => setTimeout(r, 10));
        }
        return null;
      },
      { dir: this.captureDir, name, limitMs },
    );
  }

  // Captures again and again until `ready` holds and `steady` (when given) reads the same in two
  // captures in a row; keeps that step's screenshot (as the page shows it) and dump in the shots
  // folder and returns the dump. Throws on a timeout.
  async waitFor(step, ready, steady = null, limitMs = 20000) {
    const deadline = Date.now() + limitMs;
    let last = null;
    let before;
    for (let i = 0; Date.now() < deadline; ++i) {
      last = await this.capture(`${step}-${i}`);
      if (!last) break;
      let done = ready(last);
      if (done && steady) {
        const now = JSON.stringify(steady(last));
        done = before === now;
        before = now;
      } else {
        before = undefined;
      }
      if (done) {
        const png = await this.page.screenshot();
        fs.writeFileSync(path.join(this.shots, `${step}.png`), png);
        fs.writeFileSync(path.join(this.shots, `${step}.json`), JSON.stringify(last, null, 1));
        return { dump: last, png };
      }
    }
    throw new Error(`the game never reached step '${step}'; last dump of scene ${last?.scene}`);
  }

  // A point of the game's window (as the dump gives it) as a point of the page.
  async pagePoint(dump, { x, y }) {
    const box = await this.page.locator('canvas').first().boundingBox();
    const scale = box.width / dump.window.width;
    return { x: box.x + x * scale, y: box.y + y * scale };
  }

  async click(dump, point) {
    const p = await this.pagePoint(dump, point);
    await this.page.mouse.click(p.x, p.y);
  }

  // A finger's tap, through the DevTools protocol's touch events.
  async tap(dump, point) {
    const p = await this.pagePoint(dump, point);
    this.touch ??= await this.page.context().newCDPSession(this.page);
    await this.touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
    await sleep(50);
    await this.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}
