// Serves one folder over HTTP, for pages that fetch their wasm and data (a page opened from
// file:// may not). Only files below the folder are served; what a browser would compress in
// transit (page, script, wasm, data) goes gzipped to a client that accepts it, as a web server
// would send it, and the bytes sent are counted.
import { createReadStream } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};
const compressed = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.css']);

// Resolves to { url, close, sent } once the server listens on `host` (the loopback address
// unless told) at `port` (a free one unless told). `sent()` gives the bytes of the bodies sent
// so far, by path.
export async function serveFolder(folder, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(folder);
  const gzipped = new Map(); // file -> { mtimeMs, body }
  const sent = new Map();
  const count = (name, bytes) => sent.set(name, (sent.get(name) ?? 0) + bytes);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file;
    try {
      file = path.resolve(root, '.' + decodeURIComponent(url.pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await stat(file);
      }
      if (!info.isFile()) throw new Error('not a file');
      const extension = path.extname(file);
      const headers = {
        'Content-Type': types[extension] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
        Vary: 'Accept-Encoding',
      };
      const accepts = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
      if (accepts && compressed.has(extension)) {
        let entry = gzipped.get(file);
        if (!entry || entry.mtimeMs !== info.mtimeMs) {
          entry = { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
          gzipped.set(file, entry);
        }
        response.writeHead(200, {
          ...headers,
          'Content-Encoding': 'gzip',
          'Content-Length': entry.body.length,
        });
        response.end(request.method === 'HEAD' ? undefined : entry.body);
        count(url.pathname, entry.body.length);
        return;
      }
      response.writeHead(200, { ...headers, 'Content-Length': info.size });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      createReadStream(file).pipe(response);
      count(url.pathname, info.size);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${shownHost}:${address.port}/`,
    port: address.port,
    sent: () => new Map(sent),
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(resolve);
      }),
  };
}
