// Serves the built page (scripts/web runs it): prints the address to open and serves until
// stopped. Only this machine can reach it unless --host names another address.
//   node web/serve.mjs FOLDER [--host ADDRESS] [--port N]
import os from 'node:os';
import { serveFolder } from './test/static-server.mjs';

function usage(message) {
  console.error(`serve: ${message}\nusage: node web/serve.mjs FOLDER [--host ADDRESS] [--port N]`);
  process.exit(2);
}

const args = process.argv.slice(2);
let folder = null;
let host = '127.0.0.1';
let port = 8000;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--host') host = args[++i] ?? usage('--host needs an address');
  else if (args[i] === '--port') {
    port = Number(args[++i]);
    if (!Number.isInteger(port) || port < 0 || port > 65535) usage('--port must be 0 to 65535');
  } else if (!folder && !args[i].startsWith('--')) folder = args[i];
  else usage(`unknown argument ${args[i]}`);
}
if (!folder) usage('no folder');

let server;
try {
  server = await serveFolder(folder, { host, port });
} catch (error) {
  console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
  process.exit(1);
}
const page = 'puffball.html';
if (host === '0.0.0.0' || host === '::') {
  // Every address of the machine's network cards, for a phone on the same network.
  for (const cards of Object.values(os.networkInterfaces())) {
    for (const card of cards ?? []) {
      if (card.family === 'IPv4' && !card.internal) {
        console.log(`Puffball: http://${card.address}:${server.port}/${page}`);
      }
    }
  }
  console.log(`Puffball: http://127.0.0.1:${server.port}/${page}`);
} else {
  console.log(`Puffball: ${server.url}${page}`);
}
const stop = () => server.close().then(() => process.exit(0));
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
