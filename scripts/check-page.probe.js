// Run by scripts/check-page as the body of an async function once the page has loaded,
// after check-page.listen.js has listened from document start. Returns what the listeners
// caught, with every font face that failed, and the families that loaded.
if (!Array.isArray(window.pageCheckCaught)) {
  return { address: location.href, caught: ['the listeners were not installed'], fonts: [] };
}
// A module's asynchronous start and the fonts it asks for late go on after the load event.
await document.fonts.ready;
await new Promise((done) => setTimeout(done, 1000));
await document.fonts.ready;

const caught = [...window.pageCheckCaught];
const faces = [...document.fonts];
for (const face of faces.filter((face) => face.status === 'error')) {
  caught.push(`font failed to load: ${face.family} (${face.style} ${face.weight})`);
}
const fonts = faces.filter((face) => face.status === 'loaded').map((face) => face.family);
return { address: location.href, caught, fonts: [...new Set(fonts)] };
