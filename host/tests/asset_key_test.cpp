#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "serve.h"

namespace orvalune {
namespace {

struct PathCase {
  std::string_view path;
  std::string_view expected;
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << '"' << row.path << '"'; }

class AssetKeyTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(AssetKeyTest, ReadsThePathAsAWindowsPath) {
  EXPECT_EQ(assetKey(GetParam().path), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, AssetKeyTest,
    ::testing::Values(
        PathCase{"assets/index-CC79mnf2.js", "/assets/index-CC79mnf2.js"},
        PathCase{"index.html", "/index.html"},
        PathCase{"/index.html", "/index.html"},
        PathCase{"", "/"},
        PathCase{"/", "/"},
        PathCase{"./", "/"},
        // both separators, repeated or not, and "." components
        PathCase{"assets//index.js", "/assets/index.js"},
        PathCase{"assets\\index.js", "/assets/index.js"},
        PathCase{"\\\\assets\\/\\index.js", "/assets/index.js"},
        PathCase{"./assets/./index.js/.", "/assets/index.js"},
        PathCase{"assets/", "/assets"},
        // ".." stays in the key and so names nothing in the table
        PathCase{"assets/../index.html", "/assets/../index.html"},
        PathCase{"../index.html", "/../index.html"},
        PathCase{"..\\..", "/../.."},
        // a drive prefix before a root stays; without a root it is a file name
        PathCase{"C:\\assets\\app.js", "C:/assets/app.js"},
        PathCase{"C:/", "C:"},
        PathCase{"C:app.js", "/C:app.js"},
        // nothing else is rewritten
        PathCase{"assets/ index .JS", "/assets/ index .JS"},
        PathCase{"caf\xC3\xA9/%41", "/caf\xC3\xA9/%41"}));
// clang-format on

class NormalisePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalisePathTest, DropsOneSlashEachSideAndDecodesEscapes) {
  EXPECT_EQ(normalisePath(GetParam().path), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, NormalisePathTest,
    ::testing::Values(
        PathCase{"", "index.html"},
        PathCase{"/", "index.html"},
        PathCase{"/index.html", "index.html"},
        PathCase{"/index.html/", "index.html"},
        PathCase{"//", ""},
        PathCase{"//assets//", "/assets/"},
        PathCase{"/assets/index%2DCC79mnf2.js", "assets/index-CC79mnf2.js"},
        PathCase{"/%2F", "/"},
        PathCase{"/a%5Cb", "a\\b"},
        PathCase{"/%25", "%"},
        PathCase{"/caf%C3%A9", "caf\xC3\xA9"},
        PathCase{"/%e2%82%ac", "\xE2\x82\xAC"},
        // escapes that are not escapes stay as written
        PathCase{"/%zz", "%zz"},
        PathCase{"/%4", "%4"},
        PathCase{"/100%", "100%"},
        PathCase{"/%%41", "%A"},
        // ill-formed UTF-8 becomes U+FFFD, one per maximal ill-formed subsequence
        PathCase{"/%FF", "\xEF\xBF\xBD"},
        PathCase{"/%C3%28", "\xEF\xBF\xBD("},
        PathCase{"/%E2%82", "\xEF\xBF\xBD"},
        PathCase{"/%E2%82x", "\xEF\xBF\xBDx"},
        PathCase{"/%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        PathCase{"/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        PathCase{"/%F4%90%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        PathCase{"/%F0%9F%98%80", "\xF0\x9F\x98\x80"},
        PathCase{"/raw\xFF", "raw\xEF\xBF\xBD"}));
// clang-format on

}  // namespace
}  // namespace orvalune
