import { describe, expect, it } from 'vitest';
import { contrastTextColour } from './contrast';

describe('contrastTextColour', () => {
  it.each([
    ['#4e2f88', '#ffffff'],
    ['#f48fb1', '#111111'],
    ['#2b65b4', '#ffffff'],
    ['#657d36', '#ffffff'], // luminance 0.1770, just under the threshold
    ['#a93224', '#ffffff'],
    ['#757575', '#ffffff'], // 0.1779
    ['#767676', '#111111'], // 0.1812
    ['#F48FB1', '#111111'],
    ['f48fb1', '#111111'],
    ['#000000', '#ffffff'],
    ['#ffffff', '#111111'],
  ])('puts %s under %s text', (colour, text) => {
    expect(contrastTextColour(colour)).toBe(text);
  });

  it.each(['', 'red', '#12'])('falls back to white for %j instead of throwing', (colour) => {
    expect(contrastTextColour(colour)).toBe('#ffffff');
  });
});
