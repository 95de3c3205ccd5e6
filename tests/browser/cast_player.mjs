// Plays an asciicast in asciinema-player inside Debian's chromium, seeks to
// each marker and saves what the player shows there: OUTDIR/NAME.png (the
// player's terminal, a screenshot) and OUTDIR/NAME.txt (its text rows, blanks
// at the ends trimmed), NAME being the marker's label.
//   node cast_player.mjs FILE.cast OUTDIR
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchOptions } from './launch.mjs';

const [cast_path, out_dir] = process.argv.slice(2);
const player_dir = join(dirname(fileURLToPath(import.meta.url)),
  'node_modules/asciinema-player/dist/bundle');
const cast = readFileSync(cast_path, 'utf8');
const markers = cast.split('\n').slice(1).filter((line) => line.trim() !== '')
  .map((line) => JSON.parse(line)).filter((event) => event[1] === 'm').map((event) => event[2]);

// The page loads the player from the npm package and is handed the cast as data.
const page_dir = mkdtempSync(join(tmpdir(), 'korvel-player-'));
const page_path = join(page_dir, 'player.html');
writeFileSync(page_path, `<!DOCTYPE html>
<html><head><meta charset="utf-8">
<link rel="stylesheet" href="file://${player_dir}/asciinema-player.css">
<style>body { margin: 0; background: #222; } .ap-player .ap-overlay { display: none !important; }</style></head>
<body><div id="player"></div>
<script src="file://${player_dir}/asciinema-player.js"></script>
<script>
  const cast = ${JSON.stringify(cast)};
  window.player = AsciinemaPlayer.create({ data: cast }, document.getElementById('player'),
    { cols: 80, rows: 25, fit: false, controls: false, preload: true });
  window.ready = new Promise((resolve) => window.player.addEventListener('ready', resolve));
</script></body></html>`);

const browser = await puppeteer.launch(launchOptions());
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  page.on('pageerror', (error) => { console.error('page error: ' + error.message); process.exitCode = 1; });
  await page.goto('file://' + page_path, { waitUntil: 'load' });
  await page.evaluate(() => window.ready);
  for (let i = 0; i < markers.length; ++i) {
    await page.evaluate((index) => window.player.seek({ marker: index }), i);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const rows = await page.$$eval('.ap-term-text .ap-line', (lines) => lines.map((line) => line.textContent));
    writeFileSync(join(out_dir, markers[i] + '.txt'),
      rows.map((row) => row.replace(/\u00a0/g, ' ').replace(/ +$/, '') + '\n').join(''));
    // The cells only: the text's box, without the player's frame.
    const box = await page.$eval('.ap-term-text', (text) => {
      const r = text.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    await page.screenshot({ path: join(out_dir, markers[i] + '.png'), clip: box });
  }
} finally {
  await browser.close();
}
