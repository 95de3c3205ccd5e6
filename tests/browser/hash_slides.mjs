// Opens an exported HTML page at page.html#FIRST in Debian's chromium and
// saves a 640 x 400 screenshot as it loads, then one after each change of
// the address's #N that follows, as a link and the browser's Back and
// Forward make them, none of them with the page's keys:
//   node hash_slides.mjs PAGE.html OUTDIR FIRST SECOND
// writes OUTDIR/load.png (#FIRST), link.png (#SECOND), back.png (#FIRST
// again) and forward.png (#SECOND again).
import puppeteer from 'puppeteer-core';
import { launchOptions, shown } from './launch.mjs';

const [page_path, out_dir, first, second] = process.argv.slice(2);
const browser = await puppeteer.launch(launchOptions());
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 1 });
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(`file://${page_path}#${first}`, { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  const count = await page.evaluate(() => document.querySelectorAll('.s').length);
  await shown(page, Number(first), count);
  await page.screenshot({ path: `${out_dir}/load.png` });
  await page.evaluate((n) => { location.hash = '#' + n; }, second);
  await shown(page, Number(second), count);
  await page.screenshot({ path: `${out_dir}/link.png` });
  await page.goBack();
  await shown(page, Number(first), count);
  await page.screenshot({ path: `${out_dir}/back.png` });
  await page.goForward();
  await shown(page, Number(second), count);
  await page.screenshot({ path: `${out_dir}/forward.png` });
} finally {
  await browser.close();
}
