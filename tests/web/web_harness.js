// What the browser tests share: the page served on 127.0.0.1 and opened in Debian's
// chromium (headless, driven by puppeteer-core, which downloads no browser), and the steps
// that play it as a player does.
//
// Environment: QUENMIRE_SITE (build/web/site), QUENMIRE_SOURCE_DIR and QUENMIRE_NPM_DIR
// (where puppeteer-core is installed).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const site = process.env.QUENMIRE_SITE;
const source = process.env.QUENMIRE_SOURCE_DIR;
const puppeteer = require(path.join(process.env.QUENMIRE_NPM_DIR, 'node_modules', 'puppeteer-core'));

// The window's buttons (skin/layout.h).
const Buttons = {file: [55, 70, 111, 91], options: [112, 70, 232, 91], help: [233, 70, 302, 91],
                 minimize: [304, 73, 322, 90], close: [325, 73, 343, 90]};

// Polls check until it gives a true value, or fails after patience milliseconds.
async function waitFor(what, check, patience = 10000) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > patience) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

let failures = 0;
// Runs one named check, reporting it in TAP's manner; a failure does not stop the run.
async function step(name, body) {
  try {
    await body();
    console.log('ok - ' + name);
  } catch (error) {
    failures += 1;
    console.log('not ok - ' + name + '\n  ' + (error.stack || error).toString().replace(/\n/g, '\n  '));
  }
}

// The count of failed steps, said last; the run's exit code is 1 when there are any.
function failedSteps() {
  console.log(failures === 0 ? 'all steps passed' : `${failures} steps failed`);
  return failures === 0 ? 0 : 1;
}

function startServer() {
  const server = childProcess.spawn('/usr/bin/python3',
    [path.join(source, 'scripts', 'web_serve.py'), site, '--port', '0', '--quiet'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (line) => resolve({server, address: line.toString().trim()}));
    server.once('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-dev-shm-usage',
                '--user-data-dir=' + profile];
  // Chromium's sandbox refuses to run as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args,
                           userDataDir: profile, protocolTimeout: 60000});
}

async function openGame(browser, address) {
  const page = await browser.newPage();
  await page.setViewport({width: 900, height: 700});
  page.on('pageerror', (error) => console.log('# page error: ' + error.message));
  await page.goto(address);
  await waitFor('the game to start or be refused',
                () => page.evaluate(() => ['running', 'refused'].includes(document.body.dataset.state)));
  return page;
}

async function windowOrigin(page) {
  return page.evaluate(() => {
    const box = document.getElementById('game').getBoundingClientRect();
    return [box.left, box.top];
  });
}

// Waits until the game has taken every event and waits for the next.
async function settle(page) {
  await waitFor('the game to take its events', () => page.evaluate(() => QuenmirePage.idle()));
}

async function clickWindow(page, x, y) {
  const [left, top] = await windowOrigin(page);
  await page.mouse.click(left + x, top + y);
  await settle(page);
}

async function pressButton(page, name) {
  const r = Buttons[name];
  await clickWindow(page, Math.floor((r[0] + r[2]) / 2), Math.floor((r[1] + r[3]) / 2));
}

// The open dialog's caption, or null.
async function topDialog(page) {
  return page.evaluate(() => {
    const boxes = document.querySelectorAll('[role=dialog]');
    const box = boxes[boxes.length - 1];
    return box ? box.querySelector('.caption').firstChild.textContent : null;
  });
}

async function menuItems(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('[role=menuitem]'),
                                        (item) => item.getAttribute('aria-label')));
}

async function chooseMenuItem(page, label) {
  await page.evaluate((wanted) => {
    Array.from(document.querySelectorAll('[role=menuitem]'))
      .find((item) => item.getAttribute('aria-label') === wanted).click();
  }, label);
  await settle(page);
}

async function pressDialogButton(page, label) {
  await page.evaluate((wanted) => {
    const boxes = document.querySelectorAll('[role=dialog]');
    Array.from(boxes[boxes.length - 1].querySelectorAll('button'))
      .find((b) => b.textContent === wanted).click();
  }, label);
  await settle(page);
}

async function top10Text(page) {
  return page.evaluate(() => document.getElementById('top10-canvas').getAttribute('aria-label'));
}

// Probing the cells of columns and rows 0..8 again and again catches every fox in fewer
// than 100 moves: a place in the table of level 9. Gives the caption of the dialog
// the end of the game opened.
async function winGame(page) {
  let shown = null;
  for (let pass = 0; pass < 6 && !shown; ++pass) {
    for (let row = 0; row < 9 && !shown; ++row) {
      for (let col = 0; col < 9 && !shown; ++col) {
        shown = await topDialog(page);
        if (!shown) await clickWindow(page, 20 + 32 * col + 15, 98 + 30 * row + 15);
      }
    }
    shown = shown || await waitFor('the end of the game', () => topDialog(page), 3000).catch(() => null);
  }
  return shown;
}

// The rows of a Top 10 text that hold name, as [rank, moves].
const rowsOf = (text, name) =>
  Array.from(text.matchAll(new RegExp(`(\\d+)\\. ${name} (\\d+);`, 'g')), (m) => [Number(m[1]), Number(m[2])]);

// Ends a run, whatever happened in it: the browser, the page's server and the profile go.
async function closeRun(browser, server, profile) {
  await browser.close();
  server.kill();
  fs.rmSync(profile, {recursive: true, force: true});
}

// Runs a script's main and exits with its answer; an error of the run itself fails it.
function runMain(main) {
  main().then((code) => process.exit(code), (error) => {
    console.log('not ok - the run itself: ' + (error.stack || error));
    process.exit(1);
  });
}

module.exports = {Buttons, waitFor, step, failedSteps, startServer, launch, openGame, windowOrigin,
                  settle, clickWindow, pressButton, topDialog, menuItems, chooseMenuItem,
                  pressDialogButton, top10Text, winGame, rowsOf, closeRun, runMain};
