// The browser's stored Top 10 end to end: an import that is not a whole results file, or
// that would lose stored results, asks first and Cancel keeps the table; the table an import
// replaced comes back; a row entered just before the tab closes is kept. Every check reads
// the stored file as a player can, through Export, and again after a reload.
//
// Environment: that of web_harness.js, and QUENMIRE_RESULTS_TOOL (the Linux results tool,
// which writes the files imported here).
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {waitFor, step, failedSteps, startServer, launch, openGame, settle, pressButton, topDialog,
       chooseMenuItem, pressDialogButton, top10Text, winGame, rowsOf, closeRun, runMain} = require('./web_harness.js');

const resultsTool = process.env.QUENMIRE_RESULTS_TOOL;

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quenmire-web-import-'));
  const files = path.join(profile, 'files');
  fs.mkdirSync(files);
  const {server, address} = await startServer();
  const browser = await launch(path.join(profile, 'chromium'));
  try {
    // A results file with rows, written by the game's own results code.
    const table = (name, rows) => {
      const file = path.join(files, name);
      childProcess.execFileSync(resultsTool, ['write', file, ...rows.flat().map(String)]);
      return fs.readFileSync(file);
    };
    const stored = table('stored.dat', [[9, 1, 'Alma', 20], [9, 2, 'Bruno', 35], [5, 1, 'Carla', 12]]);
    // Whole, with a result of its own, but without Carla's.
    const losesOne = table('loses-one.dat', [[9, 1, 'Alma', 20], [9, 2, 'Bruno', 35], [9, 3, 'Dario', 40]]);
    const storedRows = /^1\. Alma 20; 2\. Bruno 35; 3\. NoName 100;/;

    let page = await openGame(browser, address);
    let exports = 0;
    // The stored file as Export gives it (empty when there is none to give).
    const exported = async () => {
      const folder = path.join(profile, 'export-' + ++exports);
      fs.mkdirSync(folder);
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder,
                                                         eventsEnabled: true});
      let done = false;
      session.on('Browser.downloadProgress', (event) => { done = done || event.state === 'completed'; });
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await page.click('#export');
      const said = await waitFor('the export', () => page.evaluate(
        () => document.getElementById('status').textContent));
      if (said === 'No results yet.') return Buffer.alloc(0);
      await waitFor('the download', () => done);
      await session.detach();
      return fs.readFileSync(path.join(folder, 'foxres.dat'));
    };
    const status = () => page.evaluate(() => document.getElementById('status').textContent);
    const shownTable = async () => {
      await pressButton(page, 'file');
      await chooseMenuItem(page, 'Top 10');
      const text = await top10Text(page);
      await pressDialogButton(page, 'OK');
      return text;
    };
    const reload = async () => {
      await page.reload();
      await waitFor('the game to start again', () => page.evaluate(() => document.body.dataset.state === 'running'));
    };
    const importBytes = async (name, bytes) => {
      const file = path.join(files, name);
      fs.writeFileSync(file, bytes);
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await (await page.$('#import-file')).uploadFile(file);
    };
    // The question the page asks: its caption and text, once it is open.
    const question = async (caption) => {
      await waitFor('the question ' + caption, async () => (await topDialog(page)) === caption);
      return page.evaluate(() => {
        const boxes = document.querySelectorAll('[role=dialog]');
        return Array.from(boxes[boxes.length - 1].querySelectorAll('.message p'), (p) => p.textContent).join('\n');
      });
    };
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    const tab = async (shift) => {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (shift) await page.keyboard.up('Shift');
    };

    await step('a whole file that loses no result is imported without a question', async () => {
      await importBytes('first.dat', stored);
      await waitFor('the import', async () => (await status()) === 'Results imported.');
      assert.equal(await topDialog(page), null);
      await settle(page);
      assert.deepEqual(await exported(), stored);
      assert.match(await shownTable(), storedRows);
    });

    // Each answered in another of the ways a player may say Cancel.
    const cancels = {
      Escape: () => page.keyboard.press('Escape'),
      Enter: () => page.keyboard.press('Enter'),
      'Tab round the box, then Enter': async () => {
        // Tab goes round the close box, Import and Cancel and stays in the box.
        for (const [shift, lands] of [[true, 'Import'], [true, '\u00d7'], [true, 'Cancel'],
                                      [false, '\u00d7'], [false, 'Import'], [false, 'Cancel']]) {
          await tab(shift);
          assert.equal(await focused(), lands);
        }
        await page.keyboard.press('Enter');
      },
      'the close box': () => pressDialogButton(page, '\u00d7'),
    };
    const asking = [
      {name: 'empty.dat', bytes: Buffer.alloc(0), cancel: 'Escape',
       says: [/This file is 0 bytes long, shorter than a results file \(4320 bytes\), so it holds no results\./,
              /Importing it would remove 3 results from the Top 10 tables\./]},
      {name: 'one.dat', bytes: stored.subarray(0, 1), cancel: 'Enter',
       says: [/This file is 1 byte long, shorter/, /remove 3 results/]},
      {name: 'short.dat', bytes: stored.subarray(0, 4319), cancel: 'Tab round the box, then Enter',
       says: [/This file is 4319 bytes long, shorter/, /remove 3 results/]},
      {name: 'loses-one.dat', bytes: losesOne, cancel: 'the close box',
       says: [/^Importing it would remove 1 result from the Top 10 tables\./]},
    ];
    await step('an import that is short or loses results asks first, and Cancel keeps the table', async () => {
      for (const c of asking) {
        await importBytes(c.name, c.bytes);
        const text = await question('Import results');
        for (const said of c.says) assert.match(text, said, c.name);
        assert.match(text, /The table it replaces is kept: "Restore the previous table" brings it back\.\nImport it anyway\?$/);
        assert.equal(await focused(), 'Cancel', c.name + ': Cancel has the focus');
        assert.equal(await page.evaluate(() => document.getElementById('import').closest('[inert]') !== null),
                     true, 'the page links wait for the answer');
        await cancels[c.cancel]();
        await waitFor('the question to close', async () => (await topDialog(page)) === null);
        assert.equal(await status(), 'Nothing imported: the results are as they were.', c.name);
        await settle(page);
        assert.deepEqual(await exported(), stored, c.name + ' cancelled by ' + c.cancel);
        assert.match(await shownTable(), storedRows, c.name);
      }
    });

    await step('after a reload the cancelled imports have left the table as it was', async () => {
      await reload();
      assert.deepEqual(await exported(), stored);
      assert.match(await shownTable(), storedRows);
    });

    await step('an accepted import replaces the table, and the one it replaced comes back', async () => {
      await importBytes('loses-one.dat', losesOne);
      await question('Import results');
      await tab(true);
      assert.equal(await focused(), 'Import');
      await page.keyboard.press('Enter');
      await waitFor('the import', async () => (await status()) === 'Results imported.');
      await settle(page);
      assert.deepEqual(await exported(), losesOne);
      assert.match(await shownTable(), /; 3\. Dario 40;/);
      await reload();
      assert.deepEqual(await exported(), losesOne, 'after a reload');
      await page.click('#restore-previous');
      const text = await question('Restore the previous table');
      assert.match(text, /^Restoring it would remove 1 result from the Top 10 tables\./);
      await pressDialogButton(page, 'Restore');
      await waitFor('the restore', async () => (await status()) === 'The previous table is back.');
      await settle(page);
      assert.deepEqual(await exported(), stored);
      assert.match(await shownTable(), storedRows);
      await reload();
      assert.deepEqual(await exported(), stored, 'restored, after a reload');
      // The restore is undone the same way: the table it replaced is the previous one now.
      await page.click('#restore-previous');
      await question('Restore the previous table');
      await pressDialogButton(page, 'Cancel');
      assert.equal(await status(), 'Nothing restored: the results are as they were.');
      assert.deepEqual(await exported(), stored);
    });

    await step('an accepted short import leaves no results, and the table comes back after a reload', async () => {
      await importBytes('one.dat', stored.subarray(0, 1));
      await question('Import results');
      await pressDialogButton(page, 'Import');
      await waitFor('the import', async () => (await status()) === 'Imported, but that is not a whole results file.');
      await settle(page);
      assert.match(await shownTable(), /^1\. NoName 100;/);
      await reload();
      assert.match(await shownTable(), /^1\. NoName 100;/);
      // A whole table over one that holds nothing loses nothing: no question. By the keys.
      await page.focus('#restore-previous');
      await page.keyboard.press('Enter');
      await waitFor('the restore', async () => (await status()) === 'The previous table is back.');
      assert.equal(await topDialog(page), null);
      await settle(page);
      assert.deepEqual(await exported(), stored);
      await reload();
      assert.deepEqual(await exported(), stored);
    });

    await step('a tab closed right after Enter in the name dialog keeps the row', async () => {
      assert.equal(await winGame(page), 'Enter your name');
      await page.keyboard.type('Quick Exit');
      await page.keyboard.press('Enter');
      await page.close();
      page = await openGame(browser, address);
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
      const text = await shownTable();
      assert.equal(rowsOf(text, 'Quick Exit').length, 1, text);
    });
  } finally {
    await closeRun(browser, server, profile);
  }
  return failedSteps();
}

runMain(main);
