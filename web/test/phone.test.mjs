// The browser build on phones of other pixel ratios, played by touch: the canvas has a pixel
// for each of the screen's, the menu looks as at ratio 1 and a tap lands where it shows; the
// sound is held until the first touch and plays after it; a drag aims and a hold fires the
// beam, with no scrolling, zoom, selection or context menu; and a second tab on the same data
// folder is told so and does not play over the first. Run by scripts/web-test after the
// build.
//   PUFFBALL_WEB_BIN      folder of puffball.html (default build/web/bin)
//   PUFFBALL_WEB_SHOTS    folder for the screenshots (default: a temporary one, removed)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { openTab, phone, serveGame } from './game-tab.mjs';


// Software WebGL on a busy machine may draw only a frame or two a second.
const kMenuFrames = 30;
const kStartMs = 120_000;
const kHitMs = 60_000;
// What the beam hitting an enemy prints: the hit asks for a vibration (or says why not).
const kHit = /^\[I\] Vibrat/;
// Where the menu has its widgets, in 90×160 cells (left, top, right, bottom): the coins, the
// title over the sky, PLAY and SOUND. The scene behind the menu moves on its own clock.
const kWidgets = [[62, 3, 86, 11], [12, 29, 78, 40], [21, 107, 69, 119], [9, 128, 34, 136]];
// The mean colour difference in those cells of two menus that look the same, out of 255.
const kSameMenu = 10;

// PLAY: the wide button centred 560 of the menu's 1920 units above the bottom.
const playAt = ({ width, height }) => ({ x: width / 2, y: height * (1 - 560 / 1920) });

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The sound's state and how loud it comes out (the largest sample in 0.4 s, 0 to 1).
function sound() {
  const [first] = globalThis.Module?.puffballSound?.() ?? [];
  if (!first) return Promise.resolve({ state: 'none', level: 0 });
  const analyser = first.context.createAnalyser();
  analyser.fftSize = 2048;
  first.output.connect(analyser);
  return new Promise((resolve) => setTimeout(resolve, 400)).then(() => {
    const samples = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(samples);
    first.output.disconnect(analyser);
    return { state: first.state, level: Math.max(...samples.map(Math.abs)) };
  });
}

// Screenshots (PNG) scaled to 90×160 in the lab tab, then measured there by `measure`, which
// gets their RGBA pixels and `extra`.
async function measurePictures(lab, pictures, measure, extra) {
  return lab.evaluate(async (base64s, source, more) => {
    const pixels = await Promise.all(base64s.map(async (base64) => {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const canvas = new OffscreenCanvas(90, 160);
      const context = canvas.getContext('2d');
      context.drawImage(await createImageBitmap(blob), 0, 0, 90, 160);
      return context.getImageData(0, 0, 90, 160).data;
    }));
    return eval(`(${source})`)(pixels, more);
  }, pictures.map((picture) => picture.toString('base64')), String(measure), extra);
}

// The mean colour difference of two pictures over `cells`.
function difference([a, b], cells) {
  let sum = 0;
  let count = 0;
  for (const [left, top, right, bottom] of cells) {
    for (let y = top; y < bottom; ++y) {
      for (let x = left; x < right; ++x) {
        const i = (y * 90 + x) * 4;
        for (let c = 0; c < 3; ++c) sum += Math.abs(a[i + c] - b[i + c]);
        count += 3;
      }
    }
  }
  return sum / count;
}

// The share of a picture that is sky: clearly blue.
function sky([picture]) {
  let blue = 0;
  for (let i = 0; i < picture.length; i += 4) {
    if (picture[i + 2] > picture[i] + 40 && picture[i + 2] > picture[i + 1] + 10) ++blue;
  }
  return blue / (picture.length / 4);
}

const noErrors = (game) => {
  assert.deepEqual(game.errors, []);
  assert.deepEqual(game.lines.filter((line) => /^\[E\]|^puffball: /.test(line)), []);
};

test('the game on phones', { timeout: 900_000 }, async (t) => {
  const { browser, shots, page } = await serveGame(t);
  const lab = await browser.newPage();

  // The menu at ratio 1, to hold the others to.
  const reference = await (async () => {
    const game = await openTab(browser, phone({ width: 360, height: 640 }));
    await game.tab.goto(page);
    await game.framesDrawn(kMenuFrames, kStartMs);
    const picture = await game.tab.screenshot({ path: path.join(shots, 'menu-1x.png') });
    await game.tab.close();
    return picture;
  })();

  // Touch play is the same at any ratio: it is played at ratio 2 only.
  const phones = [
    { name: 'ratio 2', width: 540, height: 960, ratio: 2, play: true },
    { name: 'ratio 3', width: 360, height: 640, ratio: 3, play: false },
  ];
  for (const device of phones) {
    await t.test(`a phone at ${device.name}: a sharp menu, sound from the first touch` +
      (device.play ? ', touch play' : ''),
      async (st) => {
        const game = await openTab(browser, phone(device));
        // A tab left open would hold the data folder for the next.
        st.after(() => game.tab.isClosed() || game.tab.close());
        const { tab, quiet, framesDrawn, lines, waitForLine } = game;
        await tab.goto(page + '?log-level=info');
        await framesDrawn(kMenuFrames, kStartMs);

        // A pixel of the canvas for each of the screen's, and the game draws them all.
        const canvas = await quiet(() => {
          const c = Module.canvas;
          return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] };
        });
        assert.deepEqual(canvas.css, [device.width, device.height], 'the canvas fills the screen');
        assert.equal(canvas.width, device.width * device.ratio);
        assert.equal(canvas.height, device.height * device.ratio);
        await waitForLine(new RegExp(`^\\[I\\] window ${device.width}x${device.height} \\(drawable ` +
          `${canvas.width}x${canvas.height}\\)`), 1000);
        const menu = await tab.screenshot({ path: path.join(shots, `menu-${device.ratio}x.png`) });
        const differs = await measurePictures(lab, [menu, reference], difference, kWidgets);
        t.diagnostic(`${device.name}: canvas ${canvas.width}x${canvas.height}, menu differs from ` +
          `ratio 1 by ${differs.toFixed(1)} of 255`);
        assert.ok(differs <= kSameMenu, `the menu differs from ratio 1's by ${differs}`);

        // Held before the page is touched, nothing failed meanwhile.
        const before = await quiet(sound);
        assert.equal(before.state, 'suspended', 'no sound before the first touch');
        noErrors(game);

        // The tap on PLAY where it shows starts the level, and the sound with it.
        const play = playAt(device);
        await tab.touchscreen.tap(play.x, play.y);
        await waitForLine(/Enter Game/, 30_000);
        let after = await quiet(sound);
        for (let tries = 0; after.state !== 'running' && tries < 20; ++tries) {
          await pause(100);
          after = await quiet(sound);
        }
        t.diagnostic(`${device.name}: sound ${before.state} before the first touch, ` +
          `${after.state} after it, peak ${after.level.toFixed(3)}`);
        assert.equal(after.state, 'running', 'the first touch starts the sound');
        assert.ok(after.level > 0.005, `the music is heard (peak ${after.level})`);
        if (!device.play) {
          noErrors(game);
          return;
        }

        // A long press fires the beam at the enemies ahead; dragged up, the aim turns to the sky;
        // dragged back, it comes down again. (Aimed at the sky for long, the game is lost.)
        await quiet(() => {
          globalThis.contextMenus = [];
          window.addEventListener('contextmenu', (event) => contextMenus.push(event.defaultPrevented));
        });
        const x = device.width / 2;
        const low = device.height * 0.7;
        const high = device.height * 0.1;
        const drag = async (from, to) => {
          for (let step = 1; step <= 8; ++step) {
            await tab.touchscreen.touchMove(x, from + ((to - from) * step) / 8);
            await pause(50);
          }
          // The aim follows the finger within a few frames.
          await framesDrawn((await quiet(() => Module.puffballFrames)) + 10, kHitMs);
        };
        const skyShown = async (name) =>
          measurePictures(lab, [await tab.screenshot({ path: path.join(shots, name) })], sky);
        await tab.touchscreen.touchStart(x, low);
        await waitForLine(kHit, kHitMs);
        const ahead = await skyShown(`play-${device.ratio}x.png`);
        await drag(low, high);
        const up = await skyShown(`aim-${device.ratio}x.png`);
        await drag(high, low);
        const again = await skyShown(`aim-back-${device.ratio}x.png`);
        t.diagnostic(`${device.name}: sky on ${(100 * ahead).toFixed(0)}% of the screen aiming ahead, ` +
          `${(100 * up).toFixed(0)}% dragged up, ${(100 * again).toFixed(0)}% dragged back`);
        assert.ok(up > ahead + 0.2, 'a drag up turns the aim to the sky');
        // (The level moves on meanwhile: ahead is not quite the same view again.)
        assert.ok(again < up - 0.2, 'dragged back, the aim comes down from the sky');
        await tab.touchscreen.touchEnd();

        const screen = await quiet(() => ({
          scroll: [scrollX, scrollY, document.scrollingElement.scrollTop],
          zoom: visualViewport.scale,
          touchAction: getComputedStyle(Module.canvas).touchAction,
          userSelect: getComputedStyle(Module.canvas).userSelect,
          selected: String(getSelection()),
          contextMenus,
        }));
        assert.deepEqual(screen.scroll, [0, 0, 0], 'the page did not scroll');
        assert.equal(screen.zoom, 1, 'nor zoom');
        assert.equal(screen.touchAction, 'none');
        assert.equal(screen.userSelect, 'none');
        assert.equal(screen.selected, '');
        assert.ok(screen.contextMenus.every((prevented) => prevented), 'no context menu opened');
        noErrors(game);
      });
  }

  await t.test('a second tab on the data folder is told so and does not play over the first',
    async (st) => {
      const first = await openTab(browser);
      st.after(() => first.tab.isClosed() || first.tab.close());
      await first.tab.goto(page);
      await first.framesDrawn(1, kStartMs);

      const second = await openTab(browser);
      st.after(() => second.tab.isClosed() || second.tab.close());
      await second.tab.goto(page);
      const refusal = await second.waitForLine(/^puffball: another game/, kStartMs);
      assert.match(refusal, /^puffball: another game \(in another tab\) is using the data folder \/home\/web_user\/\.local\/share\/puffball; close it, or add \?no-save to the address to play without saving$/);
      await second.tab.waitForFunction(
        () => getComputedStyle(document.getElementById('loading')).display !== 'none');
      const shown = await second.quiet(() => document.getElementById('status').textContent);
      assert.ok(shown.includes(refusal.slice('puffball: '.length)), `the page says so: ${shown}`);
      await pause(1000);
      assert.equal(await second.quiet(() => Module.puffballFrames), 0, 'the second tab does not play');
      await second.tab.screenshot({ path: path.join(shots, 'second-tab.png') });
      // A tab out of sight draws nothing: the first plays on once it is in front again.
      await first.tab.bringToFront();
      const frames = await first.quiet(() => Module.puffballFrames);
      await first.framesDrawn(frames + 2);
      await second.tab.bringToFront();

      // Asked to, it plays without saving.
      second.lines.length = 0;
      await second.tab.goto(page + '?no-save');
      await second.framesDrawn(1, kStartMs);
      await second.waitForLine(/^\[W\] Playing without saving/, 1000);

      // Once the first tab is gone, the folder is free.
      await first.tab.close();
      second.lines.length = 0;
      await second.tab.goto(page);
      await second.framesDrawn(1, kStartMs);
      assert.deepEqual(second.lines.filter((line) => /another game|Cannot lock/.test(line)), []);
      assert.deepEqual([...first.errors, ...second.errors], []);
    });
});
