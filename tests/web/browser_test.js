// The browser build in headless chromium: the page loads cleanly, draws the
// table, plays a scripted break to the desktop build's state, switches cloth
// and table by key, and keeps the settings over a reload.
// Usage: node browser_test.js SITE DESKTOP_GAME DATA SOURCE PLAYWRIGHT_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { serve } = require('./serve.js');

const [site, desktopGame, desktopData, source, playwrightDir] =
  process.argv.slice(2).map((a) => path.resolve(a));
const skip = (why) => { console.log(`SKIP: ${why}`); process.exit(77); };
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find(fs.existsSync);
if (!chromiumPath) skip('no chromium installed (apt-get install chromium)');
if (!fs.existsSync(path.join(site, 'baize.wasm'))) skip(`no browser build in ${site}`);
const { chromium } = require(path.join(playwrightDir, 'node_modules', 'playwright-core'));

// Generous bounds for a slow, busy machine; waits end on events, not time.
const patience = 180000;
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) failures++;
}

// The canvas's pixels as the page shows them, decoded by the browser itself.
async function grab(page) {
  const png = await page.screenshot({ type: 'png' });
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: image.width, height: image.height,
             data: Array.from(g.getImageData(0, 0, image.width, image.height).data) };
  }, png.toString('base64'));
}
function pixel(shot, fx, fy) {
  const x = Math.floor(fx * (shot.width - 1)), y = Math.floor(fy * (shot.height - 1));
  const i = (y * shot.width + x) * 4;
  return shot.data.slice(i, i + 3);
}
const isCloth = ([r, g, b]) => g > r + 30 && g > b + 10;
function differingShare(a, b) {
  let differ = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
              Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > 30) differ++;
  }
  return differ / (a.data.length / 4);
}

// Frames the game has presented, counted by the page's animation frames
// while the game runs.
async function waitFrames(page, count) {
  await page.waitForFunction(() => Module.baizeRunning && document.getElementById('loading').hidden,
                             null, { timeout: patience });
  await page.evaluate((n) => new Promise((resolve) => {
    let left = n;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

function desktopState(choices, input) {
  const out = path.join(os.tmpdir(), `baize-web-desktop-${process.pid}.json`);
  execFileSync(desktopGame, ['--no-settings', '--headless', '--size', '160x120', ...choices,
                             '--data', desktopData, '--draw-last', '--input', input,
                             '--state', out],
               { stdio: 'inherit',
                 env: { ...process.env, XDG_CONFIG_HOME: os.tmpdir(), SDL_AUDIODRIVER: 'dummy' } });
  const state = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.unlinkSync(out);
  return state;
}

// The largest distance between the same ball in two states, metres, and
// whether every other field matches.
function compareStates(a, b) {
  let worst = 0;
  let same = a.balls.length === b.balls.length && a.tableAtRest === b.tableAtRest &&
             a.frame === b.frame && JSON.stringify(a.sounds) === JSON.stringify(b.sounds);
  a.balls.forEach((ball, k) => {
    const other = b.balls[k];
    if (!other) return;
    same = same && ball.inPlay === other.inPlay && ball.falling === other.falling;
    const d = Math.hypot(...ball.position.map((v, i) => v - other.position[i]));
    worst = Math.max(worst, d);
  });
  return { worst, same };
}

(async () => {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'baize-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, viewport: { width: 640, height: 400 }, hasTouch: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const problems = [];
  // A gamepad of the test's own, seen through the Gamepad API.
  await context.addInitScript(() => {
    window.testPad = { buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
    navigator.getGamepads = () => [{
      connected: true, mapping: 'standard', index: 0, id: 'test pad', timestamp: performance.now(),
      axes: window.testPad.axes.slice(),
      buttons: window.testPad.buttons.map((down) => ({ pressed: down, value: down ? 1 : 0 })),
    }];
  });
  const page = context.pages()[0] || await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  try {
    // The table, drawn.
    await page.goto(`${base}?game=9&table=0&look=classic`);
    await waitFrames(page, 5);
    const table = await grab(page);
    check(isCloth(pixel(table, 0.3, 0.6)), `green cloth beside the cue ball: ${pixel(table, 0.3, 0.6)}`);
    const [r, g, b] = pixel(table, 0.5, 0.5);
    check(Math.min(r, g, b) > 100 && Math.max(r, g, b) - Math.min(r, g, b) < 30,
          `white cue ball at the centre: ${[r, g, b]}`);

    // C changes the cloth, T the table.
    const savedCloth = () => page.evaluate(() =>
      (/^cloth=(\d+)$/m.exec(localStorage.getItem('baize.settings') || '') || [])[1]);
    await page.waitForFunction(() => /^cloth=/m.test(localStorage.getItem('baize.settings') || ''),
                               null, { timeout: patience });
    const firstCloth = await savedCloth();
    await page.keyboard.press('KeyC');
    await waitFrames(page, 5);
    const cloth = await grab(page);
    check(!isCloth(pixel(cloth, 0.3, 0.6)), `C gives another cloth: ${pixel(cloth, 0.3, 0.6)}`);
    await page.keyboard.press('KeyT');
    await waitFrames(page, 5);
    const otherTable = await grab(page);
    const share = differingShare(cloth, otherTable);
    check(share > 0.05, `T gives another table (${(share * 100).toFixed(1)}% of pixels changed)`);

    // A gamepad's Y switches the table as T does.
    await page.evaluate(() => { window.testPad.buttons[3] = true; });
    await waitFrames(page, 3);
    await page.evaluate(() => { window.testPad.buttons[3] = false; });
    await waitFrames(page, 5);
    const padTable = await grab(page);
    check(differingShare(otherTable, padTable) > 0.05, 'the gamepad\'s Y gives another table');

    // The first click takes the mouse, which then turns the camera; a touch
    // drag turns it too; Escape is left to the browser and ends no game.
    await page.mouse.click(320, 200);
    check(await page.evaluate(() => document.pointerLockElement === Module.canvas),
          'the first click locks the pointer to the canvas');
    check(await page.evaluate(() => typeof AL !== 'undefined' && AL.currentCtx &&
                                    AL.currentCtx.audioCtx.state === 'running'),
          'the sound is running after the first click');
    // Far enough for the steady turn of full physics (a fixed angle a count).
    await page.mouse.move(620, 200, { steps: 15 });
    await waitFrames(page, 5);
    const turned = await grab(page);
    check(differingShare(padTable, turned) > 0.05, 'the locked mouse turns the camera');
    await page.keyboard.press('Escape');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 300, y: 200, id: 1 }] });
    for (let i = 1; i <= 5; i++) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 300 - 20 * i, y: 200, id: 1 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFrames(page, 5);
    check(differingShare(turned, await grab(page)) > 0.05, 'a finger dragged turns the camera');
    check(await page.evaluate(() => Module.baizeRunning), 'Escape does not end the game');

    // F12 saves the frame as a download.
    const downloading = page.waitForEvent('download', { timeout: patience });
    await page.keyboard.press('F12');
    const picture = await downloading;
    const saved = await picture.path();
    const head = saved ? fs.readFileSync(saved).subarray(0, 8).toString('hex') : '';
    check(/^baize-.*\.png$/.test(picture.suggestedFilename()) && head === '89504e470d0a1a0a',
          `F12 downloads a PNG picture (${picture.suggestedFilename()})`);

    // A reload keeps the cloth: saved while playing, not only at a clean exit.
    await page.waitForFunction((first) => {
      const m = /^cloth=(\d+)$/m.exec(localStorage.getItem('baize.settings') || '');
      return m && m[1] !== first;
    }, firstCloth, { timeout: patience });
    await page.reload();
    await waitFrames(page, 5);
    const reloaded = await grab(page);
    check(!isCloth(pixel(reloaded, 0.3, 0.6)) &&
          differingShare(reloaded, table) > 0.05,
          `the cloth chosen before the reload is back: ${pixel(reloaded, 0.3, 0.6)}`);

    // A stroke shared as a link replays in a fresh page to the state the
    // desktop build reaches from the same recording.
    await page.mouse.click(320, 200);
    await page.keyboard.down('KeyS');
    await page.mouse.move(320, 100, { steps: 3 });
    await page.keyboard.up('KeyS');
    await waitFrames(page, 30);
    const link = await page.evaluate(() => Module.baizeShareLink());
    const shared = new URL(link);
    const recording = zlib.inflateRawSync(Buffer.from(shared.hash.slice('#rec='.length), 'base64url'))
      .toString('utf8');
    check(/[+]S/.test(recording) && /-S/.test(recording), 'the link carries the stroke');
    const viewer = await context.newPage();
    viewer.on('pageerror', (e) => problems.push(e.message));
    await viewer.goto(link);
    await viewer.waitForFunction(() => !Module.baizeRunning && !document.getElementById('message').hidden,
                                 null, { timeout: patience });
    const replayed = JSON.parse(await viewer.evaluate(
      () => FS.readFile('/session/shared.json', { encoding: 'utf8' })));
    await viewer.close();
    const recordingFile = path.join(os.tmpdir(), `baize-web-shared-${process.pid}.txt`);
    fs.writeFileSync(recordingFile, recording);
    const desktopReplay = desktopState(['--game', shared.searchParams.get('game'),
                                        '--table', shared.searchParams.get('table')], recordingFile);
    fs.unlinkSync(recordingFile);
    const replay = compareStates(replayed, desktopReplay);
    check(replay.same && replay.worst <= 1e-4 && replayed.sounds.strike > 0,
          `the shared stroke replays as on the desktop (worst ${(replay.worst * 1000).toFixed(6)} mm)`);

    // The settings form starts a match: a computer in the first seat takes
    // its turn by itself, where practice would wait for the player.
    await page.goto(base);
    await page.waitForFunction(() => !document.getElementById('settings').hidden, null,
                               { timeout: patience });
    await page.selectOption('#settings select[name=match]', '1');
    await page.selectOption('#settings select[name=seat0]', '1');
    await page.fill('#settings input[name=name1]', 'Ann');
    await page.click('#settings button[value=play]');
    await waitFrames(page, 5);
    const seated = await grab(page);
    let acted = false;
    for (const end = Date.now() + patience; !acted && Date.now() < end;) {
      await waitFrames(page, 30);
      acted = differingShare(seated, await grab(page)) > 0.05;
    }
    check(acted, 'a computer seated from the settings form takes its turn by itself');

    // The calls at the table are buttons on the page, each pressing its key:
    // the breaker's cue ball in hand is picked up by a button and put down by
    // Enter, and the recording holds the keys.
    await page.goto(`${base}?game=9&players=human,human&race=1`);
    const firstButton = () => document.querySelector('#actions button')?.textContent || '';
    const shows = (pattern) => page.waitForFunction(
      (p) => new RegExp(p).test(document.querySelector('#actions button')?.textContent || ''),
      pattern, { timeout: patience }).then(() => true, () => false);
    check(await shows('[(]D[)]'), `the breaker's ball in hand is a button: "${await page.evaluate(firstButton)}"`);
    await page.click('#actions button');
    check(await shows('[(]Enter[)]'), `pressed, it picks the cue ball up: "${await page.evaluate(firstButton)}"`);
    await page.keyboard.press('Enter');
    check(await shows('[(]D[)]'), `Enter puts it down: "${await page.evaluate(firstButton)}"`);
    const pressed = await page.evaluate(() => { Module._fflush(0); return FS.readFile('/session/record.txt', { encoding: 'utf8' }); });
    check(/[+]D/.test(pressed) && /[+]Return/.test(pressed), "the recording holds the button's D and the Enter");

    // A scripted break ends where the desktop build's does.
    await page.goto(`${base}?hook`);
    await page.waitForFunction(() => window.baizeHookReady === true, null, { timeout: patience });
    const input = path.join(source, 'tests/e2e/inputs/break60.txt');
    const webText = await page.evaluate((text) => Module.baizeRunScript(
      ['--game', '9', '--draw-last'], text), fs.readFileSync(input, 'utf8'));
    const web = JSON.parse(webText);
    const desktop = desktopState(['--game', '9'], input);
    const { worst, same } = compareStates(web, desktop);
    check(same, 'the break pots, rests and sounds as on the desktop');
    check(worst <= 1e-4, `balls within 0.1 mm of the desktop's (worst ${(worst * 1000).toFixed(6)} mm)`);
    console.log(`break: ${worst === 0 ? 'identical' : 'differs by ' + worst + ' m'}`);

    check(problems.length === 0, `no console errors${problems.length ? ': ' + problems.join(' | ') : ''}`);
  } catch (error) {
    check(false, error.stack || String(error));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} checks failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})();
