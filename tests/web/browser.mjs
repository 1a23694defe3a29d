// Launches the machine's own chromium (never a downloaded one) through playwright-core.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not this one
    }
  }
  return null;
}

export async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH');
  // playwright itself adds --no-sandbox when it runs as root.
  return chromium.launch({ executablePath, headless: true });
}

// A phone in portrait with touch, as the game is played.
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
};

// Where a canvas point (1080 x 1920, origin top left) is on the page, through the letterbox.
export function pagePoint(page, x, y) {
  const { width, height } = page.viewportSize();
  const scale = Math.min(width / 1080, height / 1920);
  return { x: (width - 1080 * scale) / 2 + x * scale, y: (height - 1920 * scale) / 2 + y * scale };
}

// What went wrong in a page as it played: its uncaught errors, its console's errors and every
// answer of 400 or more (a missing file is named by its answer, not by the console's line).
export function watchProblems(page) {
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) problems.push(m.text());
  });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} ${r.url()}`); });
  return problems;
}
