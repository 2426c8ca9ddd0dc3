#pragma once

#include <span>
#include <vector>

namespace orvalune {

// An entry of the web view's context menu, as the window's rule sees it. Which entries are
// for editing (cut, copy, paste, a spelling guess, copying a link's address) each platform
// reads from its engine's own names.
enum class MenuEntry {
  Editing,  // works on the text under the pointer: kept
  Other,    // Back, Reload, Open in New Window, Download, Inspect...: replaces or leaves the page
  Separator,
};

// Which entries of `menu` the window shows: the editing entries, and a separator only
// where it stands between two of them with no kept separator before it, so no menu starts,
// ends or doubles with one. No entry kept means no menu at all.
std::vector<bool> keptMenuEntries(std::span<const MenuEntry> menu);

}  // namespace orvalune
