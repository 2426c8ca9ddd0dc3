#include "origin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace orvalune {
namespace {

struct OriginCase {
  std::string_view address;
  std::optional<std::string_view> path;  // nothing: outside the origin
};

void PrintTo(const OriginCase& row, std::ostream* out) { *out << '"' << row.address << '"'; }

class PathOnOriginTest : public ::testing::TestWithParam<OriginCase> {};

// Both platforms' origins are spelled alike, a scheme and a host: Windows's is
// http://orvalune.localhost, and a look-alike there is an address the network would answer.
constexpr std::string_view kOrigin = "http://orvalune.localhost";

TEST_P(PathOnOriginTest, TakesThePathOnlyFromTheOriginItself) {
  EXPECT_EQ(pathOnOrigin(GetParam().address, kOrigin), GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Addresses, PathOnOriginTest,
    ::testing::Values(
        // the origin itself, with or without a path, a query or a fragment
        OriginCase{"http://orvalune.localhost", ""},
        OriginCase{"http://orvalune.localhost/", "/"},
        OriginCase{"http://orvalune.localhost?x=1", ""},
        OriginCase{"http://orvalune.localhost#top", ""},
        OriginCase{"http://orvalune.localhost/assets/a.js?v=2#x", "/assets/a.js"},
        OriginCase{"http://orvalune.localhost/a?b/c#d?e", "/a"},
        OriginCase{"http://orvalune.localhost//twice", "//twice"},
        // another origin: a longer host, a port, the secure form, another scheme
        OriginCase{"http://orvalune.localhost.example/index.html", std::nullopt},
        OriginCase{"http://orvalune.localhostx/", std::nullopt},
        OriginCase{"http://orvalune.localhost:8080/index.html", std::nullopt},
        OriginCase{"https://orvalune.localhost/index.html", std::nullopt},
        OriginCase{"orvalune://localhost/index.html", std::nullopt},
        // the origin's text elsewhere in the address, or cut short
        OriginCase{"http://example.com/http://orvalune.localhost/", std::nullopt},
        OriginCase{"http://example.com/?http://orvalune.localhost/", std::nullopt},
        OriginCase{"http://orvalune.localhos", std::nullopt},
        OriginCase{"http://orvalune.local?host/", std::nullopt},
        OriginCase{"", std::nullopt}));
// clang-format on

// No origin is no address's origin: neither the serving core nor the window takes a path
// from an origin that was never set.
TEST(PathOnOriginTest, FindsNothingOnAnEmptyOrigin) {
  for (const std::string_view address : {"/index.html", "", "?x=1", "http://orvalune.localhost/"}) {
    EXPECT_EQ(pathOnOrigin(address, ""), std::nullopt) << '"' << address << '"';
  }
}

}  // namespace
}  // namespace orvalune
