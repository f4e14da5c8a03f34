// Loads the web smoke page (web/smoke's clear_canvas) in headless chromium and checks what it
// read back from its WebGL2 canvas. Run by scripts/web-smoke, which builds the page.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { serveFolder } from './static-server.mjs';

const page = process.env.PUFFBALL_SMOKE_PAGE;

test('the smoke page clears a WebGL2 canvas and draws the debug GUI over it', async (t) => {
  assert.ok(page, 'PUFFBALL_SMOKE_PAGE names the built clear_canvas.html');
  const server = await serveFolder(path.dirname(page));
  t.after(() => server.close());
  const { browser, close } = await launchBrowser();
  t.after(close);

  const tab = await browser.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(error.message));
  const report = new Promise((resolve) => {
    tab.on('console', (message) => {
      if (message.text().startsWith('canvas: ')) resolve(message.text());
    });
  });
  await tab.goto(server.url + path.basename(page));
  const line = await report;
  t.diagnostic(line);

  const match = line.match(/^canvas: (.*) \| clear (\d+ \d+ \d+ \d+) \| gui (\d+ \d+ \d+ \d+)$/);
  assert.ok(match, `unexpected report: ${line}`);
  assert.match(match[1], /WebGL 2\.0/);
  // 0.2, 0.4, 0.6 of 255, rounded either way.
  const clear = match[2].split(' ').map(Number);
  [51, 102, 153, 255].forEach((want, i) => assert.ok(Math.abs(clear[i] - want) <= 1, line));
  assert.notEqual(match[3], match[2], 'the GUI window drew over the cleared canvas');
  assert.deepEqual(errors, []);

  if (process.env.PUFFBALL_SMOKE_SCREENSHOT) {
    await tab.screenshot({ path: process.env.PUFFBALL_SMOKE_SCREENSHOT });
  }
});
