// The browser game end to end: the page served on 127.0.0.1, played in Debian's chromium
// (headless, driven by puppeteer-core, which downloads no browser), checked by its pixels,
// its dialogs, its stored results and the file it exports.
//
// Environment: QUENMIRE_SITE (build/web/site), QUENMIRE_SOURCE_DIR, QUENMIRE_NPM_DIR (where
// puppeteer-core is installed), QUENMIRE_RESULTS_TOOL (the Linux results reader), and
// QUENMIRE_WEB_FIGURES (a JSON file that receives the page's size and time to first frame).
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const {Buttons, waitFor, step, failedSteps, startServer, launch, openGame, windowOrigin, settle,
       clickWindow, pressButton, topDialog, menuItems, chooseMenuItem, pressDialogButton,
       top10Text, winGame, rowsOf, closeRun, runMain} = require('./web_harness.js');

const site = process.env.QUENMIRE_SITE;
const source = process.env.QUENMIRE_SOURCE_DIR;
const resultsTool = process.env.QUENMIRE_RESULTS_TOOL;
const figuresFile = process.env.QUENMIRE_WEB_FIGURES;

// Layout of the window (skin/layout.h).
const BoardRect = [20, 98, 337, 397];
const Counters = [[153, 408, 200, 422], [250, 408, 280, 422]];

// ---- Small helpers -----------------------------------------------------------------------

// An 8-bit or 24-bit Windows bitmap as RGB rows, top-down.
function readBmp(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), rawHeight = b.readInt32LE(22);
  const bits = b.readUInt16LE(28), height = Math.abs(rawHeight);
  const palette = 14 + b.readUInt32LE(14);
  const stride = Math.floor((width * bits + 31) / 32) * 4;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = offset + stride * (rawHeight > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; ++x) {
      let r, g, bl;
      if (bits === 8) {
        const q = palette + 4 * b[row + x];
        [bl, g, r] = [b[q], b[q + 1], b[q + 2]];
      } else {
        [bl, g, r] = [b[row + 3 * x], b[row + 3 * x + 1], b[row + 3 * x + 2]];
      }
      rgb.set([r, g, bl], 3 * (y * width + x));
    }
  }
  return {width, height, rgb};
}

function inside(rect, x, y) {
  return x >= rect[0] && x < rect[2] && y >= rect[1] && y < rect[3];
}

// The window's pixels: RGBA of the canvas, read back from the page.
async function windowPixels(page, rect = [0, 0, 362, 427]) {
  const data = await page.evaluate((r) => {
    const c = document.getElementById('game');
    return Array.from(c.getContext('2d').getImageData(r[0], r[1], r[2] - r[0], r[3] - r[1]).data);
  }, rect);
  return Uint8Array.from(data);
}

// The table of Options field texts that every build answers alike (tests/level_field_cases.h).
function levelFieldCases() {
  const header = fs.readFileSync(path.join(source, 'tests', 'level_field_cases.h'), 'utf8');
  const start = Number(/OptionsFieldStart = (\d+);/.exec(header)[1]);
  const cases = Array.from(header.matchAll(/\{("(?:[^"\\]|\\.)*"), (true|false), (-?\d+)\}/g),
                           (m) => ({text: JSON.parse(m[1]), chosen: m[2] === 'true', level: Number(m[3])}));
  assert.ok(cases.length > 10, 'the table of field texts was not found');
  return {start, cases};
}

const windowVisible = (page) => page.evaluate(() => !document.getElementById('game').hidden);

// ---- The run -----------------------------------------------------------------------------

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quenmire-web-'));
  const downloads = path.join(profile, 'downloads');
  fs.mkdirSync(downloads);
  const {server, address} = await startServer();
  const browser = await launch(path.join(profile, 'chromium'));
  const figures = {};
  try {
    const page = await openGame(browser, address);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});

    await step('the page starts the game and shows its first frame', async () => {
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
      figures.firstFrameMs = await page.evaluate(
        () => performance.getEntriesByName('quenmire-first-frame')[0].startTime);
    });

    await step('the skin is pixel-equal to skin.bmp inside the outline and transparent outside', async () => {
      const skin = readBmp(path.join(source, 'resources', 'skin.bmp'));
      const shown = await windowPixels(page);
      let wrong = 0, outside = 0, compared = 0;
      for (let y = 0; y < skin.height; ++y) {
        for (let x = 0; x < skin.width; ++x) {
          const [r, g, b] = skin.rgb.subarray(3 * (y * skin.width + x), 3 * (y * skin.width + x) + 3);
          const o = 4 * (y * skin.width + x);
          if (r === 255 && g === 0 && b === 255) {
            outside += 1;
            if (shown[o + 3] !== 0) wrong += 1;
            continue;
          }
          // The cells (with their one-pixel overlap), the buttons and the counters are
          // painted over the skin.
          const covered = inside([BoardRect[0], BoardRect[1], BoardRect[2] + 4, BoardRect[3] + 2], x, y) ||
                          Object.values(Buttons).some((rect) => inside([rect[0], rect[1], rect[2] + 2, rect[3]], x, y)) ||
                          Counters.some((rect) => inside(rect, x, y));
          if (covered) continue;
          compared += 1;
          if (shown[o] !== r || shown[o + 1] !== g || shown[o + 2] !== b || shown[o + 3] !== 255) wrong += 1;
        }
      }
      assert.ok(outside > 1000 && compared > 20000, `compared ${compared}, outside ${outside}`);
      assert.equal(wrong, 0, `${wrong} pixels differ`);
    });

    await step('a closed cell shows the cover tile of cells.bmp', async () => {
      const cells = readBmp(path.join(source, 'resources', 'cells.bmp'));
      const shown = await windowPixels(page, [20, 98, 52, 128]);
      for (let y = 0; y < 30; ++y) {
        for (let x = 0; x < 32; ++x) {
          const want = cells.rgb.subarray(3 * ((1 + y) * cells.width + 1 + x), 3 * ((1 + y) * cells.width + 1 + x) + 3);
          const o = 4 * (y * 32 + x);
          assert.deepEqual([shown[o], shown[o + 1], shown[o + 2]], Array.from(want), `at ${x}, ${y}`);
        }
      }
    });

    await step('a press outside the outline does nothing and a drag of the skin moves the window', async () => {
      const [left, top] = await windowOrigin(page);
      await page.mouse.move(left + 5, top + 5); // magenta corner: not the window
      await page.mouse.down();
      await page.mouse.move(left + 80, top + 80);
      await page.mouse.up();
      await settle(page);
      assert.deepEqual(await windowOrigin(page), [left, top]);
      await page.mouse.move(left + 10, top + 200); // the skin beside the board
      await page.mouse.down();
      await page.mouse.move(left - 20, top + 170, {steps: 3});
      await page.mouse.up();
      await settle(page);
      assert.deepEqual(await windowOrigin(page), [left - 30, top - 30]);
    });

    await step('a probed cell animates', async () => {
      // Foxes stand in columns and rows 0..8: the corner cell (9, 9) is never one.
      const cell = [20 + 32 * 9, 98 + 30 * 9, 20 + 32 * 9 + 32, 98 + 30 * 9 + 30];
      const before = Buffer.from(await windowPixels(page, cell)).toString('base64');
      await clickWindow(page, cell[0] + 15, cell[1] + 15);
      const seen = new Set([before]);
      let last = before, same = 0;
      await waitFor('the cell to settle', async () => {
        const now = Buffer.from(await windowPixels(page, cell)).toString('base64');
        seen.add(now);
        same = now === last ? same + 1 : 0;
        last = now;
        return seen.size >= 4 && same >= 10;
      });
      assert.ok(seen.size >= 4, `only ${seen.size} pictures of the cell`);
    });

    await step('the File and Help menus open under their buttons and close with Escape', async () => {
      await pressButton(page, 'file');
      assert.deepEqual(await menuItems(page), ['New Game', 'Top 10', 'Exit']);
      const [left, top] = await windowOrigin(page);
      const at = await page.evaluate(() => {
        const box = document.querySelector('[role=menu]').getBoundingClientRect();
        return [box.left, box.top];
      });
      assert.deepEqual(at, [left + 55, top + 91]);
      await page.keyboard.press('Escape');
      await settle(page);
      assert.deepEqual(await menuItems(page), []);
      await pressButton(page, 'help');
      assert.deepEqual(await menuItems(page), ['Help', 'Web site', 'About']);
      await page.keyboard.press('Escape');
      await settle(page);
    });

    await step('New Game asks during a game, and No keeps it', async () => {
      const board = Buffer.from(await windowPixels(page, BoardRect)).toString('base64');
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'New Game');
      assert.equal(await topDialog(page), 'New Game...');
      assert.match(await page.evaluate(() => document.querySelector('.message').textContent), /Are you sure\?/);
      await pressDialogButton(page, 'No');
      assert.equal(await topDialog(page), null);
      assert.equal(Buffer.from(await windowPixels(page, BoardRect)).toString('base64'), board);
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'New Game');
      await pressDialogButton(page, 'Yes');
      await waitFor('a fresh board', async () =>
        Buffer.from(await windowPixels(page, BoardRect)).toString('base64') !== board);
    });

    await step('Options shows the level and its disabled boxes', async () => {
      await pressButton(page, 'options');
      assert.equal(await topDialog(page), 'Options');
      const state = await page.evaluate(() => ({
        level: document.querySelector('.options .level-field').value,
        boxes: Array.from(document.querySelectorAll('.options input[type=checkbox]'), (b) => b.disabled),
      }));
      assert.deepEqual(state, {level: '9', boxes: [true, true, true]});
      await page.keyboard.press('Escape');
      await settle(page);
    });

    await step('Options answers what its field holds as the Windows dialog does', async () => {
      const shownLevel = async () => {
        await pressButton(page, 'options');
        const level = await page.evaluate(() => document.querySelector('.options .level-field').value);
        await pressDialogButton(page, 'Cancel');
        return level;
      };
      const typeAndLeave = async (text, how) => {
        await pressButton(page, 'options');
        await page.keyboard.press('Backspace');
        await page.keyboard.type(text);
        const held = await page.evaluate(() => document.querySelector('.options .level-field').value);
        if (how === 'Enter') {
          await page.keyboard.press('Enter');
          await settle(page);
        } else {
          await pressDialogButton(page, 'OK');
        }
        return held;
      };
      const {start, cases} = levelFieldCases();
      // Texts longer than a buffer the page's text might be cut to: read whole, never cut.
      cases.push({text: '0'.repeat(100) + '7', chosen: true, level: 7},
                 {text: '0'.repeat(62) + '7x', chosen: false, level: 0});
      for (const c of cases) {
        for (const how of ['Enter', 'OK']) {
          await typeAndLeave(String(start), 'Enter');
          const held = await typeAndLeave(c.text, how);
          assert.equal(held, c.text, 'the field takes any text');
          assert.equal(await shownLevel(), String(c.chosen ? c.level : start),
                       JSON.stringify(c.text) + ' and ' + how);
        }
      }
      // The up-down steps from the level the field shows, or the last one it showed, and
      // stops at the ends of the range.
      await pressButton(page, 'options');
      const arrows = await page.evaluate(() => {
        const field = document.querySelector('.options .level-field');
        const [up, down] = document.querySelectorAll('.options .updown button');
        const seen = [];
        field.value = 'abc';
        up.click();
        seen.push(field.value);
        field.value = '8';
        up.click();
        up.click();
        seen.push(field.value);
        for (let i = 0; i < 9; ++i) down.click();
        seen.push(field.value);
        return seen;
      });
      assert.deepEqual(arrows, [String(start + 1), '9', '4']);
      await page.keyboard.press('ArrowUp');
      assert.equal(await page.evaluate(() => document.querySelector('.options .level-field').value), '5');
      await page.keyboard.press('Enter');
      await settle(page);
      assert.equal(await shownLevel(), '5');
      await typeAndLeave('9', 'Enter');
    });

    await step('About shows fireworks that move, and OK closes it', async () => {
      await pressButton(page, 'help');
      await chooseMenuItem(page, 'About');
      assert.equal(await topDialog(page), 'About');
      const picture = () => page.evaluate(() => {
        const c = document.getElementById('about-canvas');
        return c.toDataURL();
      });
      const first = await picture();
      const pictures = new Set([first]);
      await waitFor('the fireworks to move', async () => {
        pictures.add(await picture());
        return pictures.size >= 4;
      });
      await pressDialogButton(page, 'OK');
      assert.equal(await topDialog(page), null);
      assert.equal(await page.evaluate(() => QuenmirePage.aboutShowing()), 0);
    });

    await step('Help and Web site minimize the game and open new tabs', async () => {
      for (const [item, ending] of [['Help', '/help.html'], ['Web site', 'quenmire.example.org/']]) {
        const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
        await pressButton(page, 'help');
        await chooseMenuItem(page, item);
        const target = await opened;
        assert.ok(target.url().endsWith(ending), target.url());
        assert.equal(await windowVisible(page), false);
        // The new tab is in front now: the game's tab comes back before it is clicked.
        const other = await target.page();
        if (other) await other.close();
        await page.bringToFront();
        await page.click('#restore');
        assert.equal(await windowVisible(page), true);
      }
    });

    await step('the minimize button hides the game until the page restores it', async () => {
      await pressButton(page, 'minimize');
      assert.equal(await windowVisible(page), false);
      await page.click('#restore');
      assert.equal(await windowVisible(page), true);
    });

    let won = [];
    await step('a whole game is won and a name entered', async () => {
      assert.equal(await winGame(page), 'Enter your name');
      // Ł is not in Windows-1252 and becomes L; Ö is, and is kept.
      await page.keyboard.type('Web Łukasz Öberg');
      await page.keyboard.press('Enter');
      await settle(page);
      assert.equal(await topDialog(page), 'Top 10');
      const text = await top10Text(page);
      won = rowsOf(text, 'Web Lukasz Öberg');
      assert.equal(won.length, 1, text);
      assert.ok(won[0][0] === 1 && won[0][1] > 0 && won[0][1] < 100, text);
      await pressDialogButton(page, 'OK');
      await waitFor('the save to reach the browser storage',
                    () => page.evaluate(() => document.body.dataset.saved === 'yes'));
    });

    await step('the next game offers that name, and Escape takes it', async () => {
      // Every fox is caught: New Game asks nothing.
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'New Game');
      assert.equal(await topDialog(page), null);
      assert.equal(await winGame(page), 'Enter your name');
      assert.equal(await page.evaluate(() => document.querySelector('[role=dialog] input').value), 'Web Lukasz Öberg');
      await page.keyboard.press('Escape');
      await settle(page);
      assert.equal(await topDialog(page), 'Top 10');
      const text = await top10Text(page);
      won = rowsOf(text, 'Web Lukasz Öberg');
      assert.equal(won.length, 2, text);
      await pressDialogButton(page, 'OK');
      await waitFor('the save to reach the browser storage',
                    () => page.evaluate(() => document.body.dataset.saved === 'yes'));
    });

    let exported = null;
    await step('export gives the 4320-byte file, and the Linux build reads the name in it', async () => {
      await page.click('#export');
      const file = path.join(downloads, 'foxres.dat');
      await waitFor('the download', () => fs.existsSync(file) && fs.statSync(file).size === 4320);
      exported = fs.readFileSync(file);
      // The Linux build's reader prints a name's bytes in hexadecimal, then as it shows it.
      const dump = childProcess.execFileSync(resultsTool, ['dump', file]).toString('utf8');
      const bytes = Buffer.from('Web Lukasz \xd6berg', 'latin1').toString('hex');
      for (const [rank, moves] of won) {
        assert.ok(dump.includes(`9 ${rank} ${moves} ${bytes} Web Lukasz Öberg\n`), dump);
      }
    });

    await step('a second tab is told the game is open, and the first keeps playing', async () => {
      const second = await openGame(browser, address);
      assert.equal(await second.evaluate(() => document.body.dataset.state), 'refused');
      assert.equal(await second.evaluate(() => document.getElementById('already-open').hidden), false);
      assert.equal(await second.evaluate(() => document.getElementById('game').hidden), true);
      await second.close();
      await pressButton(page, 'file');
      assert.deepEqual(await menuItems(page), ['New Game', 'Top 10', 'Exit']);
      await page.keyboard.press('Escape');
      await settle(page);
    });

    await step('after a reload the Top 10 shows the name', async () => {
      await page.reload();
      await waitFor('the game to start again', () => page.evaluate(() => document.body.dataset.state === 'running'));
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'Top 10');
      assert.deepEqual(rowsOf(await top10Text(page), 'Web Lukasz Öberg'), won);
      await pressDialogButton(page, 'OK');
    });

    await step('import takes a file the Linux build wrote, and the Top 10 shows it at once', async () => {
      const file = path.join(profile, 'import.dat');
      fs.writeFileSync(file, exported);
      // Into the first empty row: the file holds every stored result, so nothing is asked.
      childProcess.execFileSync(resultsTool, ['write', file, '9', '3', 'From Linux', '99']);
      const chooser = await page.$('#import-file');
      await chooser.uploadFile(file);
      await waitFor('the import', () => page.evaluate(() => /imported/i.test(document.getElementById('status').textContent)));
      assert.equal(await topDialog(page), null);
      await settle(page);
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'Top 10');
      const text = await top10Text(page);
      assert.deepEqual(rowsOf(text, 'Web Lukasz Öberg'), won, text);
      assert.match(text, /; 3\. From Linux 99;/);
      await pressDialogButton(page, 'OK');
    });

    await step('Close ends the game and the page offers to start again', async () => {
      await pressButton(page, 'close');
      await waitFor('the end', () => page.evaluate(() => document.body.dataset.state === 'ended'));
      assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), false);
      await page.click('#ended .play-again');
      await waitFor('a new game', () => page.evaluate(() => document.body.dataset.state === 'running'));
    });

    await step('a touch probes a cell', async () => {
      await page.setViewport({width: 900, height: 700, hasTouch: true});
      await waitFor('the game after the new viewport', () => page.evaluate(() => QuenmirePage.idle()));
      const cell = [20 + 32 * 9, 98, 20 + 32 * 9 + 32, 98 + 30];
      const before = Buffer.from(await windowPixels(page, cell)).toString('base64');
      const [left, top] = await windowOrigin(page);
      await page.touchscreen.tap(left + cell[0] + 15, top + cell[1] + 15);
      await settle(page);
      await waitFor('the touched cell to open', async () =>
        Buffer.from(await windowPixels(page, cell)).toString('base64') !== before);
    });

    // The page's weight as a player's browser fetches it, plain and gzipped.
    figures.files = {};
    for (const name of fs.readdirSync(site).sort()) {
      const bytes = fs.readFileSync(path.join(site, name));
      figures.files[name] = {bytes: bytes.length, gzipped: zlib.gzipSync(bytes, {level: 9}).length};
    }
    if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  } finally {
    await closeRun(browser, server, profile);
  }
  return failedSteps();
}

runMain(main);
