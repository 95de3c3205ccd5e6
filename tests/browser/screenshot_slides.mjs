// Opens an exported HTML page in Debian's chromium and saves a 640 x 400
// screenshot of each slide: node screenshot_slides.mjs PAGE.html OUTDIR COUNT
import puppeteer from 'puppeteer-core';
import { launchOptions, shown } from './launch.mjs';

const [page_path, out_dir, count_text] = process.argv.slice(2);
const browser = await puppeteer.launch(launchOptions());
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 1 });
  // Blinking cells stand still for a picture, as for a reader who asks for less motion.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto('file://' + page_path, { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  const count = Number(count_text);
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(i === 0 ? 'Home' : 'ArrowRight');
    // A key changes the address; the page follows it when the change is
    // announced, a task of its own after the key's: the picture waits for
    // the slide, then for a frame to be drawn with it.
    await shown(page, i + 1, count);
    await page.screenshot({ path: `${out_dir}/${String(i + 1).padStart(2, '0')}.png` });
  }
} finally {
  await browser.close();
}
