// The page with steps (steps.html): a greeting that shows what was typed, and two buttons
// whose handlers run into the policy, as a page's own code would: WebAssembly compiled on a
// click and a function built from text, each refusal caught by the page and shown as its own.
const name = document.getElementById('name');
document.getElementById('greet').addEventListener('click', () => {
  document.getElementById('greeting').textContent = `Hello, ${name.value}`;
});
// The smallest module there is: the magic number and the version.
const emptyModule = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
document.getElementById('compile').addEventListener('click', async () => {
  try {
    await WebAssembly.instantiate(emptyModule);
    document.getElementById('greeting').textContent = 'compiled';
  } catch {
    document.getElementById('greeting').textContent = 'not compiled';
  }
});
document.getElementById('evaluate').addEventListener('click', () => {
  try {
    new Function('return 1')();
  } catch {
    document.getElementById('greeting').textContent = 'not evaluated';
  }
});
