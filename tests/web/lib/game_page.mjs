// Drives the game in a browser page as a player would: pointer taps (mouse, or touch through the
// DevTools protocol) at points of the game's canvas, and its screen read through the game's own
// capture request: a file `capture.request` naming a capture, written into its capture folder
// (<data folder>/captures) in the page's file system, answered at the next frame by <name>.json
// (the UI dump) beside it. The data folder is where the game keeps its log, pushers.log.
import fs from 'node:fs';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class GamePage {
  // `captureDir` when the data folder is not to be looked for.
  constructor(page, { shots, captureDir = null }) {
    this.page = page;
    this.shots = shots;
    this.givenCaptureDir = captureDir;
    this.captureDir = captureDir;
    this.touch = null;
  }

  // Waits until the game has drawn a frame and its capture folder is known (and made).
  async ready(limitMs = 60000) {
    const found = await this.page
      .waitForFunction(
        (given) => {
          const fsys = globalThis.FS ?? globalThis.Module?.FS;
          if (!fsys || !globalThis.__pushersProbes?.firstFrameMs) return null;
          let dir = given;
          if (!dir) {
            const queue = ['/'];
            while (queue.length > 0 && !dir) {
              const at = queue.shift();
              for (const name of fsys.readdir(at)) {
                if (name === '.' || name === '..') continue;
                const p = at === '/' ? `/${name}` : `${at}/${name}`;
                if (name === 'pushers.log') dir = `${at}/captures`;
                else if (!['/dev', '/proc'].includes(p) && fsys.isDir(fsys.stat(p).mode)) queue.push(p);
              }
            }
          }
          if (!dir) return null;
          if (!fsys.analyzePath(dir).exists) fsys.mkdirTree(dir);
          return dir;
        },
        this.givenCaptureDir,
        { timeout: limitMs, polling: 50 },
      )
      .then((handle) => handle.jsonValue(), () => null);
    if (!found) throw new Error(`the game drew no frame within ${limitMs} ms, or no pushers.log is in its file system`);
    this.captureDir = found;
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

  // The game's log file (pushers.log, beside the capture folder), or '' when it cannot be read.
  async logText() {
    if (!this.captureDir) return '';
    return this.page
      .evaluate((dir) => {
        const fsys = globalThis.FS ?? globalThis.Module?.FS;
        const file = `${dir.slice(0, dir.lastIndexOf('/'))}/pushers.log`;
        return fsys?.analyzePath(file).exists ? fsys.readFile(file, { encoding: 'utf8' }) : '';
      }, this.captureDir)
      .catch(() => '');
  }

  // A point of the game's window (as the dump gives it) as a point of the page.
  async pagePoint(dump, { x, y }) {
    const box = await this.page.locator('canvas').first().boundingBox();
    const scale = box.width / dump.window.width;
    return { x: box.x + x * scale, y: box.y + y * scale };
  }

  // A box of the game's window as a box of the page.
  async pageBox(dump, { x, y, width, height }) {
    const from = await this.pagePoint(dump, { x, y });
    const to = await this.pagePoint(dump, { x: x + width, y: y + height });
    return { x: from.x, y: from.y, width: to.x - from.x, height: to.y - from.y };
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
