// Opens an exported HTML page in Debian's chromium and saves a 640 x 400
// screenshot of each slide: node screenshot_slides.mjs PAGE.html OUTDIR COUNT
import puppeteer from 'puppeteer-core';
import { launchOptions } from './launch.mjs';

const [page_path, out_dir, count_text] = process.argv.slice(2);
const browser = await puppeteer.launch(launchOptions());
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 1 });
  // Blinking cells stand still for a picture, as for a reader who asks for less motion.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto('file://' + page_path, { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  for (let i = 0; i < Number(count_text); ++i) {
    await page.keyboard.press(i === 0 ? 'Home' : 'ArrowRight');
    await page.screenshot({ path: `${out_dir}/${String(i + 1).padStart(2, '0')}.png` });
  }
} finally {
  await browser.close();
}
