// The browser game's weight and its time to first frame, for bench/report: the files a
// player's browser fetches to start (plain and gzipped), and the median time from the start
// of navigation to the game's first frame over fresh profiles in Debian's headless chromium.
//   node bench/web_page.js SITE_DIR NPM_DIR [RUNS]   prints one JSON object
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const [site, npmDir, runsText] = process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
const puppeteer = require(path.join(npmDir, 'node_modules', 'puppeteer-core'));
const runs = Number(runsText || 5);
// What the page fetches before its first frame (the help page only when asked for).
const startFiles = ['index.html', 'page.css', 'page.js', 'page_dialogs.js', 'page_store.js',
                    'quenmire.js', 'quenmire.wasm',
                    'skin.bmp', 'cells.bmp', 'buttons.bmp', 'digits.bmp', 'WILLROGE.ttf'];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const sizes = {};
  for (const name of startFiles) {
    const bytes = fs.readFileSync(path.join(site, name));
    sizes[name] = {bytes: bytes.length, gzipped: zlib.gzipSync(bytes, {level: 9}).length};
  }
  const server = childProcess.spawn('/usr/bin/python3',
    [path.join(__dirname, '..', 'scripts', 'web_serve.py'), site, '--port', '0', '--quiet'],
    {stdio: ['ignore', 'pipe', 'inherit']});
  const address = await new Promise((resolve) =>
    server.stdout.once('data', (line) => resolve(line.toString().trim())));
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quenmire-bench-'));
      const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update',
                    '--disable-sync', '--disable-dev-shm-usage', '--user-data-dir=' + profile];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                              args, userDataDir: profile});
      try {
        const page = await browser.newPage();
        await page.goto(address);
        await page.waitForFunction(() => document.body.dataset.state === 'running',
                                   {timeout: 20000, polling: 10});
        times.push(await page.evaluate(
          () => performance.getEntriesByName('quenmire-first-frame')[0].startTime));
      } finally {
        await browser.close();
        fs.rmSync(profile, {recursive: true, force: true});
      }
    }
  } finally {
    server.kill();
  }
  console.log(JSON.stringify({sizes, firstFrameMs: median(times), runs}));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
