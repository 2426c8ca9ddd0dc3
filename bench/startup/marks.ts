// The start-up benchmark's marks, evaluated before any other module of the app: the start
// of evaluation now, the first commit when #root first gets content, and the style and
// layout of that first screen, forced at once so that what remains until the first paint
// is painting. Only the benchmark's build carries them (vite.config.ts beside this file).

performance.mark('orvalune:evaluate');

const root = document.getElementById('root');
if (root) {
  new MutationObserver((_, observer) => {
    observer.disconnect();
    performance.mark('orvalune:committed');
    root.getBoundingClientRect();
    performance.mark('orvalune:laid-out');
  }).observe(root, { childList: true });
}
