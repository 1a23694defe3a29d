// Lighthouse (npm, the version bench/web/package.json pins; 12.x runs on the node that Debian
// ships) with the machine's own
// chromium, mobile preset, on the site served by the project's server: the four scores and the
// audits that kept any below 100.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { findChromium } from '../../tests/web/browser.mjs';
import { startServer } from '../../web/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export async function runLighthouse(site) {
  const bin = path.join(here, 'node_modules/.bin/lighthouse');
  if (!fs.existsSync(bin)) return { error: 'lighthouse is not installed (npm ci in bench/web)' };
  const server = await startServer(site);
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'lh-')), 'report.json');
  try {
    const flags = ['--headless=new', '--no-sandbox', '--disable-gpu'].join(' ');
    await new Promise((resolve, reject) => execFile(bin, [server.url, '--quiet', '--output=json', `--output-path=${out}`,
      '--only-categories=performance,accessibility,best-practices,seo', '--form-factor=mobile',
      '--screenEmulation.mobile', '--throttling-method=simulate', `--chrome-flags=${flags}`],
    { env: { ...process.env, CHROME_PATH: findChromium() }, maxBuffer: 1 << 26, timeout: 240000 },
    (error, stdout, stderr) => (error && !fs.existsSync(out) ? reject(new Error(stderr || error.message)) : resolve())));
    const report = JSON.parse(fs.readFileSync(out, 'utf8'));
    const scores = {};
    const failing = {};
    for (const [id, c] of Object.entries(report.categories)) {
      scores[id] = Math.round(c.score * 100);
      failing[id] = c.auditRefs.map((r) => report.audits[r.id])
        .filter((a) => a && a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
        .map((a) => `${a.id} (${a.score})`);
    }
    // The simulated metrics behind the performance score, and what the trace itself saw (the
    // speed index is 1.4 times the observed one plus 0.4 times one from the layouts).
    const metrics = {};
    for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time', 'cumulative-layout-shift']) {
      const a = report.audits[id];
      if (a) metrics[id] = { value: Math.round(a.numericValue * 1000) / 1000, score: a.score };
    }
    const seen = report.audits.metrics?.details?.items?.[0] || {};
    const observed = {};
    for (const k of ['observedFirstContentfulPaint', 'observedLargestContentfulPaint', 'observedSpeedIndex', 'observedLastVisualChange', 'observedTraceEnd'])
      if (typeof seen[k] === 'number') observed[k] = Math.round(seen[k]);
    const lcp = report.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]?.node?.selector ?? null;
    return { version: report.lighthouseVersion, scores, failing, metrics, observed, largestPaint: lcp };
  } finally {
    await server.close();
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  console.log(JSON.stringify(await runLighthouse(process.argv[2] || path.join(here, '../../build/web/site')), null, 1));
}
