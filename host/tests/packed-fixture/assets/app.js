// A script Brotli shrinks, beside a picture it cannot and a file with nothing in it.
const picture = document.querySelector('img');
picture.addEventListener('load', () => {
  document.title = `${picture.naturalWidth} by ${picture.naturalHeight}`;
});
