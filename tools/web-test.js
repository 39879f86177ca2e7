// The browser test (run by tools/web-test): the game's page in a headless Chromium,
// played with the mouse as a player would. It opens the page, waits for the main menu,
// goes into level 1, drags a swap the board takes, checks the score rose, reloads the
// page and checks the save survived it, and writes screenshots and figures (load time,
// frames per second in play, download size) to OUT.
//   node tools/web-test.js BUILD_DIR OUT_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || path.join(buildDir, 'test'));
const width = 540, height = 960;
const files = ['match3.html', 'match3.js', 'match3.wasm', 'match3.data'];
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function fail(message) {
  throw new Error(message);
}

// The build folder's page and its files, and nothing else.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).slice(1);
    if (!files.includes(name)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store'});
    fs.createReadStream(path.join(buildDir, name)).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) fail(`${what} did not happen within ${seconds} s`);
    await sleep(50);
  }
}

async function dump(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('match3_dump', 'string', [], [])));
}

// Where a tap on NAME lands in the page, once it is shown and stands still.
async function aimAt(page, name, seconds = 30) {
  let last = '';
  const at = await until(`"${name}" shown`, seconds, async () => {
    const now = await page.evaluate((n) => Module.ccall('match3_aim', 'string', ['string'], [n]),
                                    name);
    const still = now !== '' && now === last;
    last = now;
    return still ? now : null;
  });
  const [x, y] = at.split(' ').map(Number);
  const box = await (await page.$('#canvas')).boundingBox();
  return {x: box.x + x * box.width / width, y: box.y + y * box.height / height};
}

async function tap(page, name) {
  const p = await aimAt(page, name);
  await page.mouse.click(p.x, p.y);
}

async function untilPage(page, name, seconds = 30) {
  await until(`the page ${name}`, seconds, async () => (await dump(page)).page === name);
}

// The page's own count of animation frames over a while, as frames per second.
async function framesPerSecond(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    let frames = 0;
    let worst = 0;
    let before = performance.now();
    const start = before;
    const tick = (now) => {
      frames++;
      worst = Math.max(worst, now - before);
      before = now;
      if (now - start < s * 1000) requestAnimationFrame(tick);
      else resolve({fps: frames / ((now - start) / 1000), worstFrameMs: worst});
    };
    requestAnimationFrame(tick);
  }), seconds);
}

// Until a copy of the save started after now has finished.
async function saveCopied(page) {
  await until('the save copied to IndexedDB', 10, () =>
    page.evaluate(() => !Module.match3SaveCopies().pending));
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  for (const f of files)
    if (!fs.existsSync(path.join(buildDir, f))) fail(`${f} is missing in ${buildDir}`);
  const server = await serve();
  // MATCH3_WEB_ARGS: more options for the game ("--renderer software").
  const args = (process.env.MATCH3_WEB_ARGS || '').split(' ').filter(Boolean);
  const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
  const url = `http://127.0.0.1:${server.address().port}/match3.html` + (query ? '?' + query : '');
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'match3-web-test-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profileDir,
    args: ['--enable-unsafe-swiftshader', '--hide-scrollbars', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`],
    defaultViewport: {width, height, deviceScaleFactor: 1},
  });
  const figures = {};
  const log = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('page error: ' + (e.stack || e.message)));

    // The main menu's first frame, timed by the page from the start of its navigation.
    await page.goto(url);
    await until('the main menu', 30,
                () => page.evaluate(() => window.match3Pages && match3Pages.MainMenu));
    const pages = await page.evaluate(() => match3Pages);
    figures.firstMenuFrameMs = Math.round(pages.MainMenu);
    figures.gameStartedMs = Math.round(pages['(started)']);
    figures.arguments = (await page.evaluate(() => Module.match3Arguments)).join(' ');
    await aimAt(page, 'Story');
    await page.screenshot({path: path.join(outDir, 'menu.png')});

    // The game's downloads go through the browser's fetch: a file, and one that is not there.
    for (const [name, want] of [['match3.html', /^ok 200 \d+$/], ['nothing.json', /^error 404 HTTP 404$/]]) {
      const id = await page.evaluate((u) => Module.ccall('match3_download', 'number', ['string'], [u]),
                                     new URL(name, url).href);
      const got = await until(`the download of ${name}`, 15, () =>
        page.evaluate((i) => Module.ccall('match3_download_result', 'string', ['number'], [i]), id));
      if (!want.test(got)) fail(`the download of ${name} came back as "${got}"`);
      if (name === 'match3.html' && got !== `ok 200 ${fs.statSync(path.join(buildDir, name)).size}`)
        fail(`the download of ${name} came back as "${got}"`);
    }

    // Into level 1 as a new player: the avatar picker, the day's wheel, the map.
    await tap(page, 'Story');
    await untilPage(page, 'AvatarSelect').catch(() => {});
    await tap(page, 'Avatar_2');
    await untilPage(page, 'SpinWheel');
    await tap(page, 'SpinWheel/Close');
    await untilPage(page, 'LevelList');
    await tap(page, 'LevelButton_1');
    await untilPage(page, 'LevelSelectedPopup');
    await tap(page, 'LevelSelectedPopup/Play');
    await untilPage(page, 'Field');

    // A swap the board takes, dragged from one cell past the other.
    const move = await until('a swap on the board', 30, async () =>
      (await page.evaluate(() => Module.ccall('match3_move', 'string', [], []))) || null);
    const [x1, y1, x2, y2] = move.split(' ').map(Number);
    const before = (await dump(page)).session;
    const a = await aimAt(page, `Slot_${x1}x${y1}`);
    const b = await aimAt(page, `Slot_${x2}x${y2}`);
    const end = {x: a.x + (b.x - a.x) * 1.5, y: a.y + (b.y - a.y) * 1.5};
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) {
      await page.mouse.move(a.x + (end.x - a.x) * i / 10, a.y + (end.y - a.y) * i / 10);
      await sleep(16);
    }
    await page.mouse.up();
    // Frames per second while the swap's chips burst and the board refills.
    Object.assign(figures, await framesPerSecond(page, 3));
    const after = (await until('the score to rise', 15, async () => {
      const s = (await dump(page)).session;
      return s.score > before.score ? s : null;
    }));
    figures.scoreBefore = before.score;
    figures.scoreAfter = after.score;
    figures.movesLeft = [before.movesLeft, after.movesLeft];
    await page.screenshot({path: path.join(outDir, 'level.png')});

    // Back out to the map so the game saves, then reload: the record must still be there.
    await saveCopied(page);
    const saved = (await dump(page)).profile;
    await page.reload();
    await until('the main menu after the reload', 30,
                () => page.evaluate(() => window.match3Pages && match3Pages.MainMenu));
    const reloaded = (await dump(page)).profile;
    const kept = Object.keys(saved).filter((k) => JSON.stringify(saved[k]) ===
                                                 JSON.stringify(reloaded[k]));
    const lost = Object.keys(saved).filter((k) => !(k in reloaded));
    figures.profileKeysKept = kept.length;
    if (!('Avata' in saved)) fail('the save has no avatar after picking one: ' +
                                     JSON.stringify(saved));
    if (lost.length) fail('the reload lost ' + lost.join(', '));
    if (JSON.stringify(saved.Avata) !== JSON.stringify(reloaded.Avata))
      fail(`the avatar was ${saved.Avata} and is ${reloaded.Avata} after the reload`);
    await aimAt(page, 'Story');
    await page.screenshot({path: path.join(outDir, 'reloaded.png')});

    figures.downloadBytes = files.reduce((n, f) => n + fs.statSync(path.join(buildDir, f)).size, 0);
    for (const f of files) figures[f] = fs.statSync(path.join(buildDir, f)).size;
  } catch (e) {
    console.error(log.slice(-40).join('\n'));
    throw e;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profileDir, {recursive: true, force: true});
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('web-test: passed ' + JSON.stringify(figures));
  console.log('web-test: screenshots in ' + outDir + ' (menu.png, level.png, reloaded.png)');
}

main().catch((e) => {
  console.error('web-test: ' + e.message);
  process.exit(1);
});
