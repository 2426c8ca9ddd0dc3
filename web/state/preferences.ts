import { ACCENT_PALETTE } from '../model';
import type { Theme } from './types';

export const THEME_KEY = 'orvalune-theme';
export const ACCENT_KEY = 'orvalune-accent';
export const DEFAULT_ACCENT = ACCENT_PALETTE[0];

// Storage can be switched off (the getter itself throws) or full (setItem throws).
// Either way the board still works: preferences fall back to the defaults and a
// change simply is not remembered.

function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch (error) {
    console.warn(`Orvalune: could not read "${key}" from local storage`, error);
    return null;
  }
}

export function storePreference(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch (error) {
    console.warn(`Orvalune: could not save "${key}" to local storage`, error);
  }
}

/** Only the exact text "light" is light; anything else, "Light" included, is dark. */
export function readStoredTheme(): Theme {
  return readStored(THEME_KEY) === 'light' ? 'light' : 'dark';
}

/** A stored accent is taken as it is, even empty; only a missing key gives the default. */
export function readStoredAccent(): string {
  return readStored(ACCENT_KEY) ?? DEFAULT_ACCENT;
}
