// A tab of the game's page on an emulated phone, for the browser tests: its console lines
// collected, and a way to look into the page that does not count as the player's touch.
//
// Puppeteer runs `tab.evaluate` and `tab.waitForFunction` as if the player had just touched
// the page, and a page that has been touched may start its sound: a test of what happens
// before the first touch looks only through `quiet`.

import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from './browser.mjs';
import { serveFolder } from './static-server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The built page served on 127.0.0.1 and a headless browser, both closed after test `t`:
//   PUFFBALL_WEB_BIN      folder of puffball.html (default build/web/bin)
//   PUFFBALL_WEB_SHOTS    folder for the screenshots (default: a temporary one, removed)
// Gives { server, browser, shots, page }, page being the game's address.
export async function serveGame(t) {
  const bin = process.env.PUFFBALL_WEB_BIN ?? path.join(root, 'build', 'web', 'bin');
  const server = await serveFolder(bin);
  t.after(() => server.close());
  const { browser, close } = await launchBrowser();
  t.after(close);
  const kept = process.env.PUFFBALL_WEB_SHOTS;
  const shots = kept || (await mkdtemp(path.join(os.tmpdir(), 'puffball-shots-')));
  if (!kept) t.after(() => rm(shots, { recursive: true, force: true }));
  return { server, browser, shots, page: server.url + 'puffball.html' };
}

// The phone of the tests: portrait, touch, a phone's browser.
export function phone({ width = 540, height = 960, ratio = 1 } = {}) {
  return {
    viewport: { width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
    userAgent:
      'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36',
  };
}

// A tab emulating `device`, with:
//   lines, errors     console lines so far (cleared by the caller when it likes), page errors
//   waitForLine(re)   the first line that matches, earlier ones included
//   quiet(fn, ...a)   fn(...a) run in the page (awaited, its result by value), untouched
//   framesDrawn(n)    resolves once the game has drawn n frames, untouched
export async function openTab(browser, device = phone()) {
  const tab = await browser.newPage();
  await tab.emulate(device);
  const lines = [];
  const errors = [];
  const waiters = [];
  tab.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const waiter of [...waiters]) {
      if (waiter.pattern.test(text)) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve(text);
      }
    }
  });
  tab.on('pageerror', (error) => errors.push(error.message));
  const waitForLine = (pattern, timeout) => {
    const seen = lines.find((line) => pattern.test(line));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(
        () => reject(new Error(`no console line ${pattern} in ${timeout} ms:\n${lines.join('\n')}`)),
        timeout,
      );
      waiters.push({ pattern, resolve: (line) => (clearTimeout(timer), resolve(line)) });
    });
  };

  const session = await tab.createCDPSession();
  const quiet = async (fn, ...args) => {
    const { result, exceptionDetails } = await session.send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  };
  const framesDrawn = async (count, timeout = 60_000) => {
    const until = Date.now() + timeout;
    for (;;) {
      const frames = await quiet(() => globalThis.Module?.puffballFrames ?? 0);
      if (frames >= count) return frames;
      if (Date.now() > until) throw new Error(`${frames} of ${count} frames in ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
  return { tab, lines, errors, waitForLine, quiet, framesDrawn };
}
