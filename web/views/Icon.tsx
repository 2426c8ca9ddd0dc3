import { createElement, type ReactNode } from 'react';
import type { LucideIconData, LucideIconNode } from 'lucide-react';
// One module per glyph, so the bundle carries these drawings and no other. Where a
// name is only an alias in the package (align-left, trash-2), its module re-exports
// the component alone, so the drawing comes from the module that defines it.
import { __iconData as alignLeft } from 'lucide-react/icons/text-align-start';
import { __iconData as arrowLeft } from 'lucide-react/icons/arrow-left';
import { __iconData as bell } from 'lucide-react/icons/bell';
import { __iconData as calendarDays } from 'lucide-react/icons/calendar-days';
import { __iconData as calendarRange } from 'lucide-react/icons/calendar-range';
import { __iconData as check } from 'lucide-react/icons/check';
import { __iconData as chevronLeft } from 'lucide-react/icons/chevron-left';
import { __iconData as chevronRight } from 'lucide-react/icons/chevron-right';
import { __iconData as clock } from 'lucide-react/icons/clock';
import { __iconData as columns3 } from 'lucide-react/icons/columns-3';
import { __iconData as ellipsis } from 'lucide-react/icons/ellipsis';
import { __iconData as flag } from 'lucide-react/icons/flag';
import { __iconData as house } from 'lucide-react/icons/house';
import { __iconData as layers } from 'lucide-react/icons/layers';
import { __iconData as listChecks } from 'lucide-react/icons/list-checks';
import { __iconData as moon } from 'lucide-react/icons/moon';
import { __iconData as panelLeftClose } from 'lucide-react/icons/panel-left-close';
import { __iconData as panelLeftOpen } from 'lucide-react/icons/panel-left-open';
import { __iconData as play } from 'lucide-react/icons/play';
import { __iconData as plus } from 'lucide-react/icons/plus';
import { __iconData as route } from 'lucide-react/icons/route';
import { __iconData as settings } from 'lucide-react/icons/settings';
import { __iconData as star } from 'lucide-react/icons/star';
import { __iconData as sun } from 'lucide-react/icons/sun';
import { __iconData as trash2 } from 'lucide-react/icons/trash';
import { __iconData as x } from 'lucide-react/icons/x';

// Every per-icon module ships its drawing as `__iconData`, but the package's
// shared declaration for those modules lists only the React component. All of
// them resolve to that one declaration file, so a single augmentation types
// every import above.
declare module 'lucide-react/icons/plus' {
  export const __iconData: LucideIconData;
}

const GLYPHS = {
  AlignLeft: alignLeft,
  ArrowLeft: arrowLeft,
  Bell: bell,
  CalendarDays: calendarDays,
  CalendarRange: calendarRange,
  Check: check,
  ChevronLeft: chevronLeft,
  ChevronRight: chevronRight,
  Clock: clock,
  Columns3: columns3,
  Ellipsis: ellipsis,
  Flag: flag,
  House: house,
  Layers: layers,
  ListChecks: listChecks,
  Moon: moon,
  PanelLeftClose: panelLeftClose,
  PanelLeftOpen: panelLeftOpen,
  Play: play,
  Plus: plus,
  Route: route,
  Settings: settings,
  Star: star,
  Sun: sun,
  Trash2: trash2,
  X: x,
} satisfies Record<string, LucideIconData>;

export type GlyphName = keyof typeof GLYPHS;

// The prefix must be a word no style rule matches: ".modal-header .icon" would
// otherwise size the close glyph.
const GLYPH_CLASS = 'glyph';

/** "PanelLeftClose" → "panel-left-close", "Columns3" → "columns3". */
export function kebabGlyphName(name: string): string {
  return name.replace(/([a-z0-9])([A-Z])/g, '$1-$2').toLowerCase();
}

function renderNode([tag, attributes, children = []]: LucideIconNode): ReactNode {
  return createElement(tag, attributes, ...children.map(renderNode));
}

export function Icon({
  name,
  size = 24,
  className,
  ...aria
}: {
  name: GlyphName;
  size?: number;
  className?: string;
  'aria-hidden'?: 'true';
  'aria-label'?: string;
}) {
  const classes = [GLYPH_CLASS, `${GLYPH_CLASS}-${kebabGlyphName(name)}`];
  if (className) classes.push(className);
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={classes.join(' ')}
      {...aria}
    >
      {GLYPHS[name].node.map(renderNode)}
    </svg>
  );
}
