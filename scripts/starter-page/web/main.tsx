import './styles.css';
import { App } from './App';
import { mountApp } from './mount';

// The page runs under the host's Content-Security-Policy (kContentSecurityPolicy in
// host/src/config.cpp), which refuses WebAssembly as it refuses eval. A page that uses it
// (sql.js, an image codec) adds one word to script-src there, and changes the test that
// holds the policy's text (host/tests/policy_test.cpp) with it:
//
//     "script-src 'self' 'wasm-unsafe-eval'; "
//
// That lets the page compile and instantiate WebAssembly modules (WebAssembly.instantiate,
// instantiateStreaming of a .wasm file packed with the page); eval, new Function, inline
// scripts and scripts from anywhere else stay refused. `make check-page` shows a refusal
// the page runs into, at start or in the steps of web/check-page.steps.

mountApp(App);
