#include "context_menu.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace orvalune {

std::vector<bool> keptMenuEntries(std::span<const MenuEntry> menu) {
  std::vector<bool> kept(menu.size(), false);
  bool keptBefore = false;
  // The first separator after a kept entry, kept once another kept entry follows it.
  std::optional<std::size_t> separator;
  for (std::size_t at = 0; at < menu.size(); ++at) {
    switch (menu[at]) {
      case MenuEntry::Separator:
        if (keptBefore && !separator) separator = at;
        break;
      case MenuEntry::Editing:
        kept[at] = true;
        keptBefore = true;
        if (separator) kept[*std::exchange(separator, std::nullopt)] = true;
        break;
      case MenuEntry::Other:
        break;
    }
  }
  return kept;
}

}  // namespace orvalune
