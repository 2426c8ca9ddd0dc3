const DARK_TEXT = '#111111';
const LIGHT_TEXT = '#ffffff';

function linearChannel(hex: string): number {
  const c = parseInt(hex, 16) / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** Near-black or white text for a background, by WCAG 2.x relative luminance. */
export function contrastTextColour(colour: string): string {
  const hex = colour.replace('#', '');
  const luminance =
    0.2126 * linearChannel(hex.slice(0, 2)) +
    0.7152 * linearChannel(hex.slice(2, 4)) +
    0.0722 * linearChannel(hex.slice(4, 6));
  // Text that is no colour gives NaN, which lands on white rather than throwing.
  return luminance > 0.179 ? DARK_TEXT : LIGHT_TEXT;
}
