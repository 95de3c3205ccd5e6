// How the checks start Debian's chromium: headless, nothing fetched from the
// network, a fresh profile; without the sandbox only when running as root.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function launchOptions() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars',
    '--user-data-dir=' + mkdtempSync(join(tmpdir(), 'korvel-chromium-'))];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: process.env.KORVEL_CHROMIUM || '/usr/bin/chromium', headless: true, args };
}

// Resolves once an exported HTML page says it shows slide `at` of `count`
// (its "N / M" beside the frame) and a frame has been drawn since. The
// page changes slide when the address's change is announced, after the
// key or the navigation that made it; a loaded machine takes longer.
export async function shown(page, at, count) {
  await page.waitForFunction((text) => document.getElementById('at').textContent === text,
    { timeout: 60000 }, `${at} / ${count}`);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}
