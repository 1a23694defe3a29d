// Starts nginx, Caddy or Apache on a loopback port, serving a site folder with exactly the
// configuration file the web build guide includes (web/servers/), wrapped in the least a
// machine's own main configuration would say: the port, the site's folder, and where the
// server may write its pid, logs and temporary files (a folder of its own: it runs with no
// privileges).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const CONFIGS = path.resolve(here, '../../web/servers');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const has = (program) => spawnSync('sh', ['-c', `command -v ${program}`]).status === 0;
const NGINX_BROTLI = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';
const APACHE_MODULES = '/usr/lib/apache2/modules';

// Each server: whether this machine has it, its main configuration, and how it is started.
const SERVERS = {
  nginx: {
    present: () => has('nginx') && fs.existsSync(NGINX_BROTLI),
    setUp(dir, port, site) {
      fs.symlinkSync('/etc/nginx/mime.types', path.join(dir, 'mime.types'));
      const temp = (name) => `${name}_temp_path ${path.join(dir, name)};`;
      fs.writeFileSync(path.join(dir, 'nginx.conf'), `
load_module ${NGINX_BROTLI};
daemon off;
pid ${path.join(dir, 'nginx.pid')};
error_log ${path.join(dir, 'error.log')};
worker_processes 1;
events { worker_connections 64; }
http {
    access_log off;
    ${['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(temp).join('\n    ')}
    server {
        listen 127.0.0.1:${port};
        root ${site};
        include ${path.join(CONFIGS, 'nginx.conf')};
    }
}
`);
      return ['nginx', ['-p', dir, '-c', path.join(dir, 'nginx.conf')]];
    },
  },
  caddy: {
    present: () => has('caddy'),
    setUp(dir, port, site) {
      fs.writeFileSync(path.join(dir, 'Caddyfile'), `{
	admin off
	auto_https off
}
http://127.0.0.1:${port} {
	root * ${site}
	import ${path.join(CONFIGS, 'Caddyfile')}
}
`);
      return ['caddy', ['run', '--adapter', 'caddyfile', '--config', path.join(dir, 'Caddyfile')]];
    },
  },
  apache: {
    present: () => has('apache2') && fs.existsSync(path.join(APACHE_MODULES, 'mod_rewrite.so')),
    setUp(dir, port, site) {
      const load = (name) => `LoadModule ${name}_module ${path.join(APACHE_MODULES, `mod_${name}.so`)}`;
      // As Debian enables them by default, mod_deflate and its type list included: the stored
      // forms must not be compressed again.
      const deflate = '/etc/apache2/mods-available/deflate.conf';
      fs.writeFileSync(path.join(dir, 'httpd.conf'), `
${['mpm_event', 'authz_core', 'mime', 'dir', 'rewrite', 'headers', 'filter', 'deflate'].map(load).join('\n')}
ServerName localhost
Listen 127.0.0.1:${port}
PidFile ${path.join(dir, 'httpd.pid')}
DefaultRuntimeDir ${dir}
Mutex file:${dir} default
ErrorLog ${path.join(dir, 'error.log')}
TypesConfig /etc/mime.types
${fs.existsSync(deflate) ? `Include ${deflate}` : ''}
<VirtualHost 127.0.0.1:${port}>
    Define ROOMESCAPE_SITE ${site}
    Include ${path.join(CONFIGS, 'apache.conf')}
</VirtualHost>
`);
      return ['apache2', ['-f', path.join(dir, 'httpd.conf'), '-DFOREGROUND']];
    },
  },
};

export const serverNames = Object.keys(SERVERS);
export const serverPresent = (name) => SERVERS[name].present();

// Starts the named server on the site and resolves once it answers; close() stops it.
// Run as root (a CI machine), the server runs as nobody: it needs no privilege, and so it is
// shown to need none.
const NOBODY = 65534;
const asRoot = () => process.getuid && process.getuid() === 0;

export async function startNamedServer(name, site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `re-${name}-`));
  fs.chmodSync(dir, 0o755);
  const port = await freePort();
  const [program, args] = SERVERS[name].setUp(dir, port, path.resolve(site));
  if (asRoot()) fs.chownSync(dir, NOBODY, NOBODY);
  const child = spawn(program, args, {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, HOME: dir, XDG_DATA_HOME: dir, XDG_CONFIG_HOME: dir },
    ...(asRoot() ? { uid: NOBODY, gid: NOBODY } : {}),
  });
  let output = '';
  child.stdout.on('data', (c) => { output += c; });
  child.stderr.on('data', (c) => { output += c; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const url = `http://127.0.0.1:${port}/`;
  const log = () => {
    const file = path.join(dir, 'error.log');
    return output + (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '');
  };
  const deadline = Date.now() + 15000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`${name} stopped as it started:\n${log()}`);
    try {
      await fetch(url, { signal: AbortSignal.timeout(1000) });
      break;
    } catch {
      if (Date.now() > deadline) {
        child.kill('SIGKILL');
        throw new Error(`${name} does not answer at ${url}:\n${log()}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  return {
    url,
    log,
    close: async () => {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        const stopped = await Promise.race([exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 5000))]);
        if (!stopped) child.kill('SIGKILL');
      }
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
