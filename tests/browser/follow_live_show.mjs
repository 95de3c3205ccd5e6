// A viewer in Debian's chromium at the audience page of a live show:
//   node follow_live_show.mjs URL SHOT.png COMMAND ARG...
// waits for the first slide (yellow on blue), runs COMMAND (which presses F6
// on the show), then takes screenshots of the player until the next slide
// (white on green) fills it, saves that one and says how long it took.
// Exit status 1, with the reason, when the player never shows a slide, takes
// the history slowly or follows the show by more than a second.
import { execFileSync } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { launchOptions } from './launch.mjs';

const [url, shotPath, ...pressF6] = process.argv.slice(2);
const vgaBlue = [0, 0, 170];
const vgaGreen = [0, 170, 0];
// A late joiner gets the recording so far at once; replayed in real time it
// would take as long as the show has run (several seconds here).
const joinLimitMs = 2000;
const followLimitMs = 1000;

// The screenshot cut into the show's 80 x 25 cells, each read as the
// colour most of its pixels have: "b" VGA blue, "g" VGA green, "." other.
// The page counts the pixels itself, so no image library is needed here.
async function cellColours(page, png) {
  return page.evaluate(
    async (data, columns, rows, blue, green) => {
      const bitmap = await createImageBitmap(await (await fetch(data)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const { width, height } = bitmap;
      const pixels = context.getImageData(0, 0, width, height).data;
      const near = (i, r, g, b) =>
        Math.abs(pixels[i] - r) + Math.abs(pixels[i + 1] - g) + Math.abs(pixels[i + 2] - b) < 60;
      const kind = new Uint8Array(width * height);  // 1 blue, 2 green
      let left = width, right = -1, top = height, bottom = -1;
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const i = (y * width + x) * 4;
          const k = near(i, ...blue) ? 1 : near(i, ...green) ? 2 : 0;
          kind[y * width + x] = k;
          if (k === 0) continue;
          left = Math.min(left, x); right = Math.max(right, x);
          top = Math.min(top, y); bottom = Math.max(bottom, y);
        }
      }
      // The cells span the coloured part of the picture (the player pads it).
      const cellW = (right - left + 1) / columns, cellH = (bottom - top + 1) / rows;
      const lines = [];
      for (let row = 0; row < rows; row++) {
        let line = '';
        for (let col = 0; col < columns; col++) {
          const counts = [0, 0, 0];
          for (let y = Math.floor(top + row * cellH); y < top + (row + 1) * cellH; y++) {
            for (let x = Math.floor(left + col * cellW); x < left + (col + 1) * cellW; x++) {
              counts[kind[y * width + x]]++;
            }
          }
          const most = counts.indexOf(Math.max(...counts));
          line += right < 0 ? '.' : '.bg'[most];
        }
        lines.push(line);
      }
      return lines;
    },
    'data:image/png;base64,' + png.toString('base64'), 80, 25, vgaBlue, vgaGreen
  );
}

// How the standard test slides look in those cells: A all blue (yellow on
// blue, its window white on blue); B green (white on green) around its
// window of 60 x 6 cells (five lines and the page label) from row 10,
// column 11.
const slideA = Array.from({ length: 25 }, () => 'b'.repeat(80));
const slideB = Array.from({ length: 25 }, (_, row) =>
  row >= 9 && row < 15 ? 'g'.repeat(10) + 'b'.repeat(60) + 'g'.repeat(10) : 'g'.repeat(80));

function cellsOff(cells, slide) {
  let off = 0;
  cells.forEach((line, row) => {
    for (let col = 0; col < 80; col++) off += line[col] !== slide[row][col];
  });
  return off;
}

async function playerShot(page) {
  const player = await page.waitForSelector('#talk .ap-term, #talk .ap-terminal', { timeout: 5000 });
  return player.screenshot();
}

// Screenshots until `done(cells)` or the limit; the last shot and its time.
async function shootUntil(page, since, limitMs, done) {
  for (;;) {
    const png = await playerShot(page);
    const taken = Date.now() - since;
    const cells = await cellColours(page, png);
    if (done(cells) || taken > limitMs) return { png, taken, cells, ok: done(cells) };
  }
}

// A slide is on show when all but a few of its cells (glyph pixels blur
// the edges of some) have their colour.
const shows = (slide) => (cells) => cellsOff(cells, slide) <= 8;
const describe = (cells) =>
  `${cellsOff(cells, slideA)} cells off the first slide, ${cellsOff(cells, slideB)} off the next:\n` +
  cells.join('\n');

async function main() {
  const options = launchOptions();
  const profile = options.args.find((a) => a.startsWith('--user-data-dir=')).split('=')[1];
  const browser = await puppeteer.launch(options);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 560, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url, { waitUntil: 'load' });
    const loaded = Date.now();
    const joined = await shootUntil(page, loaded, joinLimitMs, shows(slideA));
    if (!joined.ok) {
      throw new Error(`the first slide did not show within ${joinLimitMs} ms of joining ` +
        `(page errors: ${errors.join('; ') || 'none'}; ${describe(joined.cells)})`);
    }
    console.log(`joined: the first slide after ${joined.taken} ms`);

    const pressed = Date.now();
    execFileSync(pressF6[0], pressF6.slice(1));
    const next = await shootUntil(page, pressed, 3000, shows(slideB));
    writeFileSync(shotPath, next.png);
    console.log(`after F6: the next slide after ${next.taken} ms`);
    if (!next.ok) throw new Error(`the next slide never showed (${describe(next.cells)})`);
    if (next.taken > followLimitMs) throw new Error(`the next slide showed after ${next.taken} ms`);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(
  () => process.exit(0),
  (e) => {
    console.error(`FAIL: ${e.message}`);
    process.exit(1);
  }
);
