// The broadcast's viewer page in Debian's chromium.
//   node broadcast_viewer.mjs shots PAGE_URL PUB_URL MESSAGES OUTDIR
//     posts each line of MESSAGES to PUB_URL in turn (a keyframe, then
//     deltas), waits until the page has drawn it and saves a 640 x 400
//     screenshot of the screen as OUTDIR/NN.png, NN from 01
//   node broadcast_viewer.mjs late PAGE_URL OUT.png SEQ
//     a new viewer's screen once it has message SEQ, as a 640 x 400 screenshot;
//     prints how the page subscribed (websocket or eventsource)
//   node broadcast_viewer.mjs look PAGE_URL OUT.png SECONDS
//     a screenshot of the whole page once it shows a screen, and what it says
import { readFileSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { launchOptions } from './launch.mjs';

const [mode, pageUrl, ...rest] = process.argv.slice(2);
const browser = await puppeteer.launch(launchOptions());

async function open(width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  // Blinking cells stand still for a picture, as for a reader who asks for less motion.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(pageUrl, { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  return page;
}

try {
  if (mode === 'shots') {
    const [pubUrl, messagesFile, outDir] = rest;
    const messages = readFileSync(messagesFile, 'utf8').split('\n').filter((line) => line);
    const page = await open(640, 400);
    for (let i = 0; i < messages.length; ++i) {
      const kind = messages[i][0] === 'K' ? 'key' : 'delta';
      const answer = await fetch(pubUrl, {
        method: 'POST', body: messages[i],
        headers: { 'Content-Type': 'text/plain', 'X-Korvel-Frame': kind },
      });
      if (!answer.ok) throw new Error(`the publisher answered ${answer.status}`);
      const seq = Number(messages[i].split(' ')[2]);
      await page.waitForFunction((n) => window.korvelViewer && window.korvelViewer.seq === n,
        { timeout: 10000 }, seq);
      await page.evaluate(() => document.fonts.ready);
      await page.screenshot({
        path: `${outDir}/${String(i + 1).padStart(2, '0')}.png`,
        clip: { x: 0, y: 0, width: 640, height: 400 },
      });
    }
  } else if (mode === 'late') {
    const [out, seq] = rest;
    const page = await open(640, 400);
    await page.waitForFunction((n) => window.korvelViewer && window.korvelViewer.seq === n,
      { timeout: 10000 }, Number(seq));
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 640, height: 400 } });
    console.log(await page.evaluate(() => window.korvelViewer.transport));
  } else if (mode === 'look') {
    const [out, seconds] = rest;
    const page = await open(800, 480);
    await page.waitForFunction(() => window.korvelViewer && window.korvelViewer.seq >= 0,
      { timeout: 10000 });
    await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
    await page.screenshot({ path: out });
    console.log(await page.evaluate(() =>
      `${document.getElementById('where').textContent} | ${document.getElementById('state').textContent} | ${window.korvelViewer.transport}`));
  } else {
    throw new Error('usage: broadcast_viewer.mjs shots|look ...');
  }
} finally {
  await browser.close();
}
