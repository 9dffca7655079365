// The browser build in Debian's headless Chromium (WebGL 2 on SwiftShader), driven through
// playwright-core: the built-in player finishes a level, the result popup shows both photos, the
// progress survives a reload, and real touch events trace a guide line.
//
//   node --test tests/web/        (after scripts/web --build; scripts/test-web does both)
// BROWSALON_WEB_PAGE names the folder of the built page (default build-web/app), and
// BROWSALON_WEB_OUT where the screenshots go (default build-web/test-output).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const pageFolder = process.env.BROWSALON_WEB_PAGE || path.join(root, "build-web/app");
const outFolder = process.env.BROWSALON_WEB_OUT || path.join(root, "build-web/test-output");
const viewport = { width: 360, height: 640 };

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// A static server for the page folder on a free loopback port.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name || "index.html");
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findChromium() {
  if (process.env.BROWSALON_CHROMIUM) return process.env.BROWSALON_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (install Debian's chromium, or set BROWSALON_CHROMIUM)");
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._browsalon_state())));
}

// Waits for <body data-KEY> to be set, and returns its value.
async function marker(page, key, timeout) {
  const handle = await page.waitForFunction((k) => document.body.getAttribute("data-" + k),
                                            key, { timeout, polling: 250 });
  return handle.jsonValue();
}

async function until(page, check, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (check(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; state: ${JSON.stringify(s)}`);
    await page.waitForTimeout(200);
  }
}

describe("the game in a browser", () => {
  let server, browser, context, base, page;
  const consoleErrors = [];

  before(async () => {
    assert.ok(fs.existsSync(path.join(pageFolder, "browsalon.wasm")),
              `no built page in ${pageFolder} (run scripts/web --build)`);
    fs.mkdirSync(outFolder, { recursive: true });
    server = await serve(pageFolder);
    base = `http://127.0.0.1:${server.address().port}/index.html`;
    browser = await chromium.launch({
      executablePath: findChromium(),
      args: ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", "--disable-quic"],
    });
    // One context for every test: its IndexedDB is the player's saved progress.
    context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
    page = await context.newPage();
    page.on("console", (message) => {
      if (message.text().includes("[error]")) consoleErrors.push(message.text());
    });
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test("the built-in player finishes level 1 and the result shows both photos", async () => {
    const started = Date.now();
    await page.goto(`${base}?autoplay=1&levels=1&hold=1&frames=8`);
    const firstFrame = Number(await marker(page, "first-frame", 60000));
    console.log(`# first frame ${firstFrame} ms after navigation`);
    await marker(page, "result", 600000);
    const shown = await state(page);
    assert.equal(shown.photos, true, "the result popup has both photos");
    const file = path.join(outFolder, "web_result.png");
    await page.screenshot({ path: file });
    const image = decodePng(fs.readFileSync(file));
    // Not blank: the photos, the face and the popup give many colours, and the two photo frames
    // (left and right of the popup's middle) differ from each other.
    assert.ok(image.distinctColours() > 2000, `only ${image.distinctColours()} colours on screen`);
    const y = Math.round(viewport.height * 0.47);
    const left = image.meanColour(Math.round(viewport.width * 0.28), y, 40);
    const right = image.meanColour(Math.round(viewport.width * 0.72), y, 40);
    assert.ok(left.some((c) => c > 20) && right.some((c) => c > 20), "the photos are not black");
    await page.evaluate(() => Module._browsalon_continue());
    assert.equal(await marker(page, "finished", 120000), "1");
    assert.equal(await marker(page, "errors", 1000), "0", consoleErrors.join("\n"));
    const done = await state(page);
    assert.equal(done.level, 2, "the next button stored level 2");
    await marker(page, "saved", 30000);
    console.log(`# level 1 played in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  });

  test("a reload keeps the stored level", async () => {
    await page.goto(base);
    await marker(page, "started", 60000);
    assert.equal((await state(page)).level, 2);
    await page.reload();
    await marker(page, "started", 60000);
    assert.equal((await state(page)).level, 2);
  });

  test("real touch events trace a guide line and it is counted", async () => {
    // Level 2 begins with the guide lines.
    const ready = await until(page, (s) => s.step === "GuideLine" && s.guide && s.guide.ready,
                              60000, "the first guide line on offer");
    assert.equal(ready.guide.strokes, 0);
    const cdp = await context.newCDPSession(page);
    const [px, py] = ready.guide.press;
    const dx = ready.guide.end[0] - ready.guide.pen[0], dy = ready.guide.end[1] - ready.guide.pen[1];
    const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
    });
    await touch("touchStart", px, py);
    const steps = 30;
    for (let i = 1; i <= steps; ++i) {
      await page.waitForTimeout(40);
      await touch("touchMove", px + (dx * i) / steps, py + (dy * i) / steps);
    }
    await page.waitForTimeout(100);
    await touch("touchEnd", 0, 0);
    const traced = await until(page, (s) => s.guide && s.guide.strokes === 1, 20000,
                               "the traced stroke to count");
    assert.equal(traced.step, "GuideLine");
    assert.equal(traced.errors, 0, consoleErrors.join("\n"));
  });
});
