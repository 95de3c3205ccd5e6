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
