// The browser build in headless chromium on an emulated phone (540×960, touch): the menu comes
// up, a tap on PLAY starts a level, the autopilot plays level 1 to its end, and the saved level
// is still there after a reload (IndexedDB). Also checks what the page downloads and how soon
// the menu is drawn. Run by scripts/web-test, which builds the page first.
//   PUFFBALL_WEB_BIN      folder of puffball.html (default build/web/bin)
//   PUFFBALL_WEB_SHOTS    folder for the screenshots (default: a temporary one, removed)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { openTab, serveGame } from './game-tab.mjs';

const progressFile = '/home/web_user/.local/share/puffball/progress.json';

const kBudgetBytes = 2.5 * 1024 * 1024; // gzipped, everything the page loads
const kMenuMs = 3000;
// The autopilot plays on the real clock: a level takes its time.
const kLevelMs = 480_000;
const kAttempts = 3;

async function readProgress(tab) {
  return tab.evaluate((file) => {
    try {
      return Module.FS.readFile(file, { encoding: 'utf8' });
    } catch {
      return null;
    }
  }, progressFile);
}

// The mean colour of a screenshot's `size`×`size` patch centred on (x, y), decoded in the page.
async function patchColour(tab, png, x, y, size = 24) {
  return tab.evaluate(
    async (data, x, y, size) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(x - size / 2, y - size / 2, size, size).data;
      const mean = [0, 0, 0];
      for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; ++c) mean[c] += pixels[i + c];
      return mean.map((sum) => Math.round(sum / (pixels.length / 4)));
    },
    png.toString('base64'), x, y, size);
}

// The walkway runs from the camera to the far end of the section: its light slabs, not the
// grass under them nor the sky, fill the bottom middle of the screen, in the browser as in the
// window. The slabs are a greenish white; the sky's bottom is lighter blue.
async function assertWalkwayNearCamera(tab, png, shot, points) {
  for (const [x, y] of points) {
    const [r, g, b] = await patchColour(tab, png, x, y);
    assert.ok(Math.min(r, g, b) >= 190 && g - r <= 40 && b - g <= 8,
      `${shot} at ${x},${y} is rgb(${r}, ${g}, ${b}), not the light walkway`);
  }
}

// Where the menu shows the walkway: ahead above PLAY, and its bottom strip left of the gun,
// the slab under the camera.
const kMenuWalkway = [[200, 930], [270, 600], [60, 948], [200, 948], [330, 948]];
// In play the first enemies walk up the middle: the walkway left of them.
const kPlayWalkway = [[200, 930], [130, 640]];

test('the game plays in a phone browser', { timeout: kAttempts * kLevelMs + 180_000 }, async (t) => {
  const { server, browser, shots, page } = await serveGame(t);

  await t.test('the menu is drawn soon after the page loads, within the download budget', async () => {
    const { tab, errors, framesDrawn } = await openTab(browser);
    await tab.goto(page);
    await framesDrawn(1);
    const firstFrameMs = await tab.evaluate(() => Module.puffballFirstFrameMs);
    const canvas = await tab.evaluate(() => {
      const c = Module.canvas;
      return {
        width: c.width,
        height: c.height,
        ratio: window.devicePixelRatio,
        css: c.clientWidth + 'x' + c.clientHeight,
      };
    });
    const sent = [...server.sent()];
    const total = sent.reduce((sum, [, bytes]) => sum + bytes, 0);
    t.diagnostic(`menu drawn ${firstFrameMs.toFixed(0)} ms after the page began to load`);
    t.diagnostic(`downloaded ${(total / 1048576).toFixed(2)} MB gzipped: ` +
      sent.map(([name, bytes]) => `${name} ${(bytes / 1024).toFixed(0)} KB`).join(', '));
    t.diagnostic(`canvas ${canvas.width}x${canvas.height} drawn at ${canvas.css}`);
    assert.ok(firstFrameMs <= kMenuMs, `the first frame came ${firstFrameMs} ms after the load`);
    assert.ok(total <= kBudgetBytes, `the page downloaded ${total} bytes`);
    assert.equal(canvas.css, '540x960', 'the canvas fills the phone screen');
    assert.equal(canvas.width, 540 * canvas.ratio, "at the device's pixel ratio");
    await framesDrawn(60);
    const menu = await tab.screenshot({ path: path.join(shots, 'menu.png') });
    await assertWalkwayNearCamera(tab, menu, 'the menu', kMenuWalkway);
    assert.deepEqual(errors, []);
    await tab.close();
  });

  await t.test('a tap on PLAY starts the level', async () => {
    const { tab, errors, waitForLine, framesDrawn } = await openTab(browser);
    await tab.goto(page + '?log-level=info');
    await framesDrawn(60);
    // PLAY: the wide button centred 560 of the menu's 1920 units above the bottom.
    await tab.touchscreen.tap(270, 655);
    await waitForLine(/Enter Game/, 30_000);
    const frames = await tab.evaluate(() => Module.puffballFrames);
    await framesDrawn(frames + 10);
    const play = await tab.screenshot({ path: path.join(shots, 'play.png') });
    await assertWalkwayNearCamera(tab, play, 'the level', kPlayWalkway);
    assert.deepEqual(errors, []);
    await tab.close();
  });

  await t.test('the autopilot plays level 1 to its end, and the saved level survives a reload',
    async () => {
      const { tab, errors, lines, waitForLine, framesDrawn } = await openTab(browser);
      // On the real clock the same seed need not play the same game: a lost level is played
      // again (the autopilot wins level 1 nearly always), so that a won level is saved.
      let outcome = null;
      let before = null;
      for (let attempt = 0; attempt < kAttempts && !outcome?.startsWith('autopilot: 1'); ++attempt) {
        lines.length = 0;
        await tab.goto(page + '?autopilot=1&seed=7&log-level=info');
        await framesDrawn(1);
        if (attempt === 0) before = await readProgress(tab);
        // Software WebGL on a busy machine draws about a frame a second: a screenshot in play.
        await waitForLine(/Enter Game/, 120_000);
        const started = await tab.evaluate(() => Module.puffballFrames);
        await framesDrawn(started + 20, kLevelMs);
        const played = await tab.screenshot({ path: path.join(shots, 'autopilot.png') });
        await assertWalkwayNearCamera(tab, played, "the autopilot's level", kPlayWalkway);
        outcome = await waitForLine(/^autopilot: [01] of 1 levels won$/, kLevelMs);
        t.diagnostic(`attempt ${attempt + 1}: ${outcome}`);
      }
      assert.equal(outcome, 'autopilot: 1 of 1 levels won');
      const saved = await readProgress(tab);
      assert.ok(saved, 'the won level was saved');
      assert.notEqual(saved, before, 'a won level moved the saved level on');

      await tab.goto(page);
      await framesDrawn(1);
      assert.equal(await readProgress(tab), saved, 'the saved progress came back after the reload');
      assert.deepEqual(errors, []);
      await tab.close();
    });
});
