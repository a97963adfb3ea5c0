// The browser game from the keyboard and through a screen reader's eyes: Tab reaches the
// game, keys play a whole game and reach every button, menu and dialog, the accessibility
// tree chromium exposes follows the board, and axe-core's audit finds nothing wrong.
//
// Environment: as e2e_web.js (QUENMIRE_SITE, QUENMIRE_SOURCE_DIR, QUENMIRE_NPM_DIR).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {waitFor, step, failedSteps, startServer, launch, openGame, windowOrigin, settle,
       clickWindow, pressButton, topDialog, menuItems, top10Text, rowsOf, closeRun, runMain} = require('./web_harness.js');

const axeSource = path.join(process.env.QUENMIRE_NPM_DIR, 'node_modules', 'axe-core', 'axe.min.js');

// ---- Small helpers -----------------------------------------------------------------------

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  await settle(page);
}

async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
  await settle(page);
}

const focusedId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);
const focusedLabel = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.getAttribute('aria-label') || e.textContent : null;
});
const gameHasFocus = (page) =>
  page.evaluate(() => document.getElementById('game').contains(document.activeElement));
const ringShown = (page) =>
  page.evaluate(() => getComputedStyle(document.getElementById('game')).outlineStyle !== 'none');

// What the page shows on screen at these page points, as RGB: a screenshot read back.
async function screenPixels(page, points) {
  const shot = await page.screenshot({encoding: 'base64', type: 'png'});
  return page.evaluate(async (png, at) => {
    const picture = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    return at.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, shot, points);
}

// The node of the accessibility tree that holds the board, and its rows of cells.
function findNode(node, test) {
  if (!node) return null;
  if (test(node)) return node;
  for (const child of node.children || []) {
    const found = findNode(child, test);
    if (found) return found;
  }
  return null;
}

async function readerBoard(page) {
  const tree = await page.accessibility.snapshot({interestingOnly: false});
  const grid = findNode(tree, (n) => n.role === 'grid');
  assert.ok(grid, 'no grid in the accessibility tree');
  const rows = (grid.children || []).filter((n) => n.role === 'row');
  const cells = rows.map((row) => (row.children || []).filter((n) => n.role === 'gridcell'));
  let focused = null;
  cells.forEach((line, row) => line.forEach((cell, col) => {
    if (findNode(cell, (n) => n.focused)) focused = [col, row];
  }));
  return {tree, grid, cells, focused, name: (col, row) => cells[row][col].name};
}

async function audit(page, what) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.addScriptTag({path: axeSource});
  const violations = await page.evaluate(async () => {
    const result = await axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], `${what}: ${violations.join('; ')}`);
}

// From wherever the cursor is to cell (col, row): Home and Page Up reach the corner whatever
// the cursor did first, then the arrows.
async function goToCell(page, col, row) {
  await press(page, 'Home');
  await press(page, 'PageUp');
  await press(page, 'ArrowRight', col);
  await press(page, 'ArrowDown', row);
}

// Probing the cells of columns and rows 0..8 again and again from the keyboard, with Space
// and Enter in turn, catches every fox. Gives the caption of the dialog the end opened.
async function winGameByKeys(page) {
  const before = await page.evaluate(() => document.getElementById('counters').textContent);
  let shown = null;
  for (let pass = 0; pass < 6 && !shown; ++pass) {
    await goToCell(page, 0, 0);
    for (let row = 0; row < 9 && !shown; ++row) {
      for (let col = 0; col < 9 && !shown; ++col) {
        await press(page, (row + col) % 2 ? 'Enter' : ' ');
        shown = await topDialog(page);
        if (!shown && col < 8) await press(page, 'ArrowRight');
      }
      if (!shown) {
        await press(page, 'Home');
        await press(page, 'ArrowDown');
      }
    }
    shown = shown || await waitFor('the end of the game', () => topDialog(page), 3000).catch(() => null);
    if (!shown && pass === 0 && (await page.evaluate(() => document.getElementById('counters').textContent)) === before) {
      throw new Error('the keys probed nothing');
    }
  }
  return shown;
}

// ---- The run -----------------------------------------------------------------------------

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quenmire-web-keys-'));
  const {server, address} = await startServer();
  const browser = await launch(path.join(profile, 'chromium'));
  try {
    const page = await openGame(browser, address);

    await step('Tab reaches the game first and shows a ring outside the window, a press hides it', async () => {
      await press(page, 'Tab');
      assert.equal(await focusedId(page), 'game');
      assert.equal(await ringShown(page), true);
      const [left, top] = await windowOrigin(page);
      // Beside the window's rectangle the ring; inside, the skin as the canvas holds it.
      const [ring, onSkin] = await screenPixels(page, [[left - 4, top + 200], [left + 10, top + 200]]);
      assert.deepEqual(ring, [0xff, 0xd8, 0x4a], 'the ring left of the window');
      const skin = await page.evaluate(() =>
        Array.from(document.getElementById('game').getContext('2d').getImageData(10, 200, 1, 1).data.slice(0, 3)));
      assert.deepEqual(onSkin, skin, 'the skin beside the ring');
      await clickWindow(page, 10, 200); // the skin beside the board
      assert.equal(await gameHasFocus(page), true, 'the game keeps the keyboard');
      assert.equal(await ringShown(page), false, 'no ring for the pointer');
      await press(page, 'ArrowDown');
      assert.equal(await ringShown(page), true, 'a key shows it again');
    });

    await step('the game keys do not reach the page, and Tab still leaves the game', async () => {
      await page.evaluate(() => {
        window.seenKeys = [];
        window.addEventListener('keydown', (e) => window.seenKeys.push([e.key, e.defaultPrevented]));
      });
      for (const key of ['ArrowDown', 'ArrowUp', 'PageDown', 'PageUp', 'End', 'Home', 'ArrowLeft', 'ArrowRight']) {
        await press(page, key);
      }
      const seen = await page.evaluate(() => window.seenKeys);
      assert.ok(seen.length === 8 && seen.every(([, prevented]) => prevented), JSON.stringify(seen));
      await press(page, 'Tab');
      assert.equal(await gameHasFocus(page), false, 'Tab moves on to the page');
      assert.equal(await page.evaluate(() => window.seenKeys.at(-1)[1]), false);
      await chord(page, 'Shift', 'Tab');
      assert.equal(await gameHasFocus(page), true);
    });

    await step('the accessibility tree holds the board as 10 by 10 cells, the counters and the buttons', async () => {
      const board = await readerBoard(page);
      assert.equal(board.cells.length, 10);
      assert.ok(board.cells.every((line) => line.length === 10), 'ten cells a row');
      // Nothing is probed yet: every cell is closed and says so alike.
      const closed = board.name(0, 0);
      assert.ok(closed, 'a closed cell says what it shows');
      assert.ok(board.cells.flat().every((cell) => cell.name === closed),
                JSON.stringify(board.cells.flat().map((c) => c.name)));
      const application = findNode(board.tree, (n) => n.role === 'application');
      assert.equal(application.name, 'Quenmire');
      const buttons = [];
      findNode(application, (n) => { if (n.role === 'button') buttons.push(n.name); return false; });
      assert.equal(buttons.length, 5, JSON.stringify(buttons));
      assert.ok(buttons.every((name) => name.length > 0), JSON.stringify(buttons));
      const counters = await page.evaluate(() => document.getElementById('counters').textContent);
      assert.ok(/\b0\b/.test(counters) && /\b9\b/.test(counters), `no move yet, nine foxes: ${counters}`);
      // A reader's press of a button does what a click does: the second one is Options.
      await page.evaluate(() => document.querySelectorAll('#game [role=toolbar] button')[1].click());
      await settle(page);
      assert.equal(await topDialog(page), 'Options');
      await press(page, 'Escape');
      assert.equal(await topDialog(page), null);
    });

    await step('the focus follows the cursor, and a probe changes the cell and is announced', async () => {
      await goToCell(page, 3, 2);
      let board = await readerBoard(page);
      assert.deepEqual(board.focused, [3, 2]);
      assert.equal(await focusedId(page), 'cell-3-2');
      await press(page, 'ArrowRight', 12);
      await press(page, 'ArrowDown', 12);
      board = await readerBoard(page);
      assert.deepEqual(board.focused, [9, 9], 'the cursor stops at the edges');
      await goToCell(page, 3, 2);
      const before = (await readerBoard(page)).name(3, 2);
      const counters = await page.evaluate(() => document.getElementById('counters').textContent);
      await press(page, 'Enter');
      const after = await waitFor('the cell to say what it shows now', async () => {
        const name = (await readerBoard(page)).name(3, 2);
        return name !== before ? name : null;
      });
      assert.ok(after.length > 0);
      assert.notEqual(await page.evaluate(() => document.getElementById('counters').textContent), counters);
      await waitFor('the announcement', () => page.evaluate(() => QuenmirePage.announced() !== ''));
      assert.deepEqual((await readerBoard(page)).focused, [3, 2], 'the announcement leaves the focus');
    });

    await step('F10 opens File with its first item, the arrows step to Options and Help', async () => {
      await press(page, 'F10');
      assert.deepEqual(await menuItems(page), ['New Game', 'Top 10', 'Exit']);
      assert.equal(await focusedLabel(page), 'New Game');
      await press(page, 'ArrowDown');
      assert.equal(await focusedLabel(page), 'Top 10');
      await press(page, 'ArrowUp', 2);
      assert.equal(await focusedLabel(page), 'Exit', 'up from the first goes round');
      await press(page, 'ArrowRight');
      assert.deepEqual(await menuItems(page), []);
      assert.equal(await topDialog(page), 'Options');
      await press(page, 'Escape');
      assert.equal(await topDialog(page), null);
      await press(page, 'F10');
      await press(page, 'ArrowLeft');
      assert.deepEqual(await menuItems(page), ['Help', 'Web site', 'About']);
      assert.equal(await focusedLabel(page), 'Help');
      await press(page, 'ArrowRight');
      assert.deepEqual(await menuItems(page), ['New Game', 'Top 10', 'Exit']);
      await press(page, 'Escape');
      assert.deepEqual(await menuItems(page), []);
      assert.equal(await gameHasFocus(page), true, 'the keyboard goes back to the game');
    });

    await step('a menu the pointer opens highlights no item until the arrows pick one', async () => {
      await pressButton(page, 'help');
      assert.deepEqual(await menuItems(page), ['Help', 'Web site', 'About']);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'menu');
      await press(page, 'ArrowDown');
      assert.equal(await focusedLabel(page), 'Help');
      await press(page, 'Escape');
    });

    await step('axe finds nothing wrong with the game, a menu and each dialog', async () => {
      await audit(page, 'the game');
      await press(page, 'F10');
      await audit(page, 'the File menu');
      await press(page, 'ArrowRight');
      assert.equal(await topDialog(page), 'Options');
      await audit(page, 'Options');
      await press(page, 'Escape');
      await chord(page, 'Control', 'n');
      assert.equal(await topDialog(page), 'New Game...');
      await audit(page, 'the question');
      await press(page, 'Tab'); // to No
      await press(page, 'Enter');
      assert.equal(await topDialog(page), null);
      await press(page, 'F10');
      await press(page, 'ArrowLeft');
      await press(page, 'End');
      assert.equal(await focusedLabel(page), 'About');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), 'About');
      await audit(page, 'About');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), null);
    });

    await step('Ctrl+N asks during a game: Tab and Enter answer No and keep it, then Yes deals', async () => {
      const board = (await readerBoard(page)).cells.flat().map((c) => c.name).join();
      await chord(page, 'Control', 'n');
      assert.equal(await topDialog(page), 'New Game...');
      assert.equal(await focusedLabel(page), 'Yes');
      await press(page, 'Tab');
      assert.equal(await focusedLabel(page), 'No');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), null);
      assert.equal((await readerBoard(page)).cells.flat().map((c) => c.name).join(), board);
      await chord(page, 'Control', 'n');
      await press(page, 'Enter');
      await waitFor('a fresh board', async () => {
        const names = (await readerBoard(page)).cells.flat().map((c) => c.name);
        return names.every((name) => name === names[0]);
      });
    });

    await step('Options by keys: Tab stays in the dialog, a typed level and Enter change it', async () => {
      await press(page, 'F10');
      await press(page, 'ArrowRight');
      assert.equal(await topDialog(page), 'Options');
      for (let i = 0; i < 6; ++i) {
        await press(page, 'Tab');
        assert.ok(await page.evaluate(() =>
          document.querySelector('[role=dialog]').contains(document.activeElement)), `Tab ${i + 1} left the dialog`);
      }
      await page.focus('.options .level-field');
      await page.keyboard.press('Backspace');
      await page.keyboard.type('5');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), null);
      await press(page, 'F10');
      await press(page, 'ArrowRight');
      assert.equal(await page.evaluate(() => document.querySelector('.options .level-field').value), '5');
      await page.keyboard.type('9');
      await press(page, 'Enter');
      await waitFor('the game to have the keyboard', () => gameHasFocus(page));
    });

    let won = [];
    await step('a whole game is won from the keyboard, the name entered and the Top 10 shown', async () => {
      assert.equal(await winGameByKeys(page), 'Enter your name');
      await audit(page, 'the name dialog');
      await page.keyboard.type('Keys Only');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), 'Top 10');
      await audit(page, 'the Top 10');
      won = rowsOf(await top10Text(page), 'Keys Only');
      assert.equal(won.length, 1, await top10Text(page));
      assert.ok(won[0][1] > 0 && won[0][1] < 100);
      await press(page, 'Enter');
      assert.equal(await topDialog(page), null);
      await waitFor('the save to reach the browser storage',
                    () => page.evaluate(() => document.body.dataset.saved === 'yes'));
      // The File menu's Top 10 by keys shows the same row.
      await press(page, 'F10');
      await press(page, 'ArrowDown');
      await press(page, 'Enter');
      assert.equal(await topDialog(page), 'Top 10');
      assert.deepEqual(rowsOf(await top10Text(page), 'Keys Only'), won);
      await press(page, 'Escape');
      assert.equal(await topDialog(page), null);
    });

    await step('F1 opens the help page, and Ctrl+Q ends the game', async () => {
      const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
      await press(page, 'F1');
      const target = await opened;
      assert.ok(target.url().endsWith('/help.html'), target.url());
      const other = await target.page();
      if (other) await other.close();
      await page.bringToFront();
      // The page's first stop is now its button that brings the game back, with the keyboard.
      await press(page, 'Tab');
      assert.equal(await focusedId(page), 'restore');
      await press(page, 'Enter');
      assert.equal(await focusedId(page), 'game');
      await chord(page, 'Control', 'q');
      await waitFor('the end', () => page.evaluate(() => document.body.dataset.state === 'ended'));
    });
  } finally {
    await closeRun(browser, server, profile);
  }
  return failedSteps();
}

runMain(main);
