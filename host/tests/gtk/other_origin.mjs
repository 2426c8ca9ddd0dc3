// A second origin on the loopback for the policy checks: it answers every request, so a
// page that is refused anything from it was refused by its policy, never by the network.
// The first line on stdout is "listening on http://127.0.0.1:N"; then one line
// "connection" for every connection made to it, and one line "request <method> <path>"
// for every request that reached it.
//
// Whatever it serves records itself in the page's `policyBreaches` list if it ever runs.

import { createServer } from 'node:http';

const breach = (what) => `(window.policyBreaches ??= []).push(${JSON.stringify(what)});`;

const server = createServer((request, response) => {
  console.log(`request ${request.method} ${request.url}`);
  const headers = { 'Access-Control-Allow-Origin': '*' };
  if (request.url.endsWith('.js')) {
    response.writeHead(200, { ...headers, 'Content-Type': 'text/javascript' });
    response.end(breach('script from another origin'));
  } else {
    response.writeHead(200, { ...headers, 'Content-Type': 'text/html' });
    response.end(`<!doctype html><script>parent.${breach('page from another origin')}</script>`);
  }
});

server.on('connection', () => console.log('connection'));

server.listen(0, '127.0.0.1', () => {
  console.log(`listening on http://127.0.0.1:${server.address().port}`);
});
