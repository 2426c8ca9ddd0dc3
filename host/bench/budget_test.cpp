// Size budgets of what ships, checked on every test run: sizes are exact, unlike times.
// The packed table holds each file exactly as the executable carries it (Brotli at
// quality 11, or as it is where that is no smaller), so it is measured there rather than
// by compressing dist/ again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "assets.h"

namespace orvalune {
namespace {

namespace fs = std::filesystem;

struct PackedBudget {
  std::string_view kind;
  std::string_view suffix;
  std::size_t maxBytes;
};

constexpr PackedBudget kPackedBudgets[] = {
    {"script module", ".js", 75'000},
    {"style sheet", ".css", 5'000},
};

void PrintTo(const PackedBudget& budget, std::ostream* out) { *out << budget.kind; }

class PackedBudgetTest : public ::testing::TestWithParam<PackedBudget> {};

TEST_P(PackedBudgetTest, FitsInItsBudget) {
  const PackedBudget& budget = GetParam();
  int found = 0;
  for (const AssetEntry& entry : linkedAssets().entries) {
    if (!entry.key.ends_with(budget.suffix)) continue;
    ++found;
    EXPECT_LE(entry.stored.size(), budget.maxBytes)
        << budget.kind << " " << entry.key << " packs to " << entry.stored.size() << " bytes";
  }
  // The bundle has exactly one of each; none would make the budget pass for nothing.
  EXPECT_EQ(found, 1) << "packed files ending in " << budget.suffix;
}

INSTANTIATE_TEST_SUITE_P(Bundle, PackedBudgetTest, ::testing::ValuesIn(kPackedBudgets),
                         [](const auto& info) { return std::string(info.param.suffix.substr(1)); });

// What a user downloads: the executable with the bundle compiled in, without symbols.
TEST(ExecutableBudget, StrippedHostWithItsBundle) {
  constexpr std::uintmax_t kMaxBytes = 1'500'000;
  // Beside the host in its build folder: a fixed name in the shared /tmp would be written
  // by every build's run of this test at once.
  const fs::path stripped = ORVALUNE_HOST_EXECUTABLE ".stripped";
  const std::string command = std::string("'") + ORVALUNE_STRIP + "' -o '" + stripped.string() +
                              "' '" + ORVALUNE_HOST_EXECUTABLE + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto size = fs::file_size(stripped);
  fs::remove(stripped);
  EXPECT_LE(size, kMaxBytes) << "the stripped host is " << size << " bytes";
}

}  // namespace
}  // namespace orvalune
