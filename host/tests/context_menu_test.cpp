#include "context_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "row_name.h"

namespace orvalune {
namespace {

// A menu written as one letter an entry: e editing, o other, | separator; what is kept as
// the same letters with the dropped entries left out.
std::vector<MenuEntry> menuOf(std::string_view letters) {
  std::vector<MenuEntry> menu;
  for (const char letter : letters) {
    menu.push_back(letter == 'e'   ? MenuEntry::Editing
                   : letter == '|' ? MenuEntry::Separator
                                   : MenuEntry::Other);
  }
  return menu;
}

std::string keptOf(std::string_view letters) {
  const auto kept = keptMenuEntries(menuOf(letters));
  std::string shown;
  for (std::size_t at = 0; at < letters.size(); ++at) {
    if (kept.at(at)) shown += letters[at];
  }
  return shown;
}

struct MenuCase {
  std::string_view name;
  std::string_view menu;
  std::string_view kept;
};

void PrintTo(const MenuCase& row, std::ostream* out) { *out << row.name; }

class ContextMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ContextMenuTest, KeepsEditingEntriesAndSeparatorsBetweenThem) {
  const auto& row = GetParam();
  EXPECT_EQ(keptOf(row.menu), row.kept) << row.menu;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Menus, ContextMenuTest, ::testing::Values(
    MenuCase{"Empty", "", ""},
    // WebKitGTK's page menu: Back, Forward, Stop, Reload; nothing is left, so no menu.
    MenuCase{"BrowserOnly", "oooo", ""},
    MenuCase{"SeparatorsOnly", "||", ""},
    MenuCase{"EditingOnly", "eee", "eee"},
    // A text field's: undo, redo | cut, copy, paste | select all | inspect.
    MenuCase{"TextField", "ee|eee|e|o", "ee|eee|e"},
    MenuCase{"NoLeadingSeparator", "|e", "e"},
    MenuCase{"NoTrailingSeparator", "e|", "e"},
    MenuCase{"TrailingGroupDropped", "e|oo", "e"},
    MenuCase{"LeadingGroupDropped", "oo|e", "e"},
    MenuCase{"DoubledSeparatorsOnce", "e||e", "e|e"},
    MenuCase{"DroppedGroupBetweenOnce", "e|o|e", "e|e"},
    MenuCase{"DroppedEntryBeforeSeparator", "eo|e", "e|e"},
    // A selected link: open in new window, download | copy link | inspect.
    MenuCase{"Link", "oo|e|o", "e"}
),
    orvalune::testing::RowName{});
// clang-format on

}  // namespace
}  // namespace orvalune
