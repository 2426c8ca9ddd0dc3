// The icon set's data package: each glyph is plain data, and the bundle keeps only the
// glyphs named here. AlignLeft and Trash2 are the set's old names for the drawings it
// now calls TextAlignStart and Trash.
import {
  ArrowLeft,
  Bell,
  CalendarDays,
  CalendarRange,
  Check,
  ChevronLeft,
  ChevronRight,
  Clock,
  Columns3,
  Ellipsis,
  Flag,
  House,
  Layers,
  ListChecks,
  Moon,
  PanelLeftClose,
  PanelLeftOpen,
  Play,
  Plus,
  Route,
  Settings,
  Star,
  Sun,
  TextAlignStart,
  Trash,
  X,
  type LucideIconData,
  type LucideIconNode,
} from '@lucide/icons';
import { classNames } from './classNames';

const GLYPHS = {
  AlignLeft: TextAlignStart,
  ArrowLeft,
  Bell,
  CalendarDays,
  CalendarRange,
  Check,
  ChevronLeft,
  ChevronRight,
  Clock,
  Columns3,
  Ellipsis,
  Flag,
  House,
  Layers,
  ListChecks,
  Moon,
  PanelLeftClose,
  PanelLeftOpen,
  Play,
  Plus,
  Route,
  Settings,
  Star,
  Sun,
  Trash2: Trash,
  X,
} satisfies Record<string, LucideIconData>;

export type GlyphName = keyof typeof GLYPHS;

// The prefix must be a word no style rule matches: ".modal-header .icon" would
// otherwise size the close glyph.
const GLYPH_CLASS = 'glyph';

/** "PanelLeftClose" → "panel-left-close", "Columns3" → "columns3". */
export function kebabGlyphName(name: string): string {
  return name.replace(/([a-z0-9])([A-Z])/g, '$1-$2').toLowerCase();
}

const ATTRIBUTE_ESCAPES: Record<string, string> = { '&': '&amp;', '"': '&quot;', '<': '&lt;' };

/** One element of the set's data as markup; its `key` is the data's own bookkeeping. */
export function markupOf([tag, attributes, children = []]: LucideIconNode): string {
  const attributeText = Object.entries(attributes)
    .filter(([name]) => name !== 'key')
    .map(
      ([name, value]) =>
        ` ${name}="${String(value).replace(/[&"<]/g, (c) => ATTRIBUTE_ESCAPES[c])}"`,
    )
    .join('');
  return `<${tag}${attributeText}>${children.map(markupOf).join('')}</${tag}>`;
}

// A glyph's drawing goes in as markup, made once per glyph: the engine's parser builds its
// few elements at once, where the renderer would make and track each one, and a screen
// draws dozens of glyphs (a quarter of the first screen's elements). Parsed inside the
// svg, they are SVG elements. The same object each time, so a redraw leaves them alone.
const DRAWINGS = new Map<GlyphName, { __html: string }>();

function drawingOf(name: GlyphName): { __html: string } {
  let drawing = DRAWINGS.get(name);
  if (!drawing) {
    drawing = { __html: GLYPHS[name].node.map(markupOf).join('') };
    DRAWINGS.set(name, drawing);
  }
  return drawing;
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
      className={classNames(GLYPH_CLASS, `${GLYPH_CLASS}-${kebabGlyphName(name)}`, className)}
      {...aria}
      dangerouslySetInnerHTML={drawingOf(name)}
    />
  );
}
