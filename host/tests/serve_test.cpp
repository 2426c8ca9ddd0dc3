#include "serve.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support.h"

namespace orvalune {
namespace {

using testing::FixtureFiles;
using testing::FixtureTable;
using Headers = decltype(HttpResponse::headers);

constexpr std::string_view kOrigin = "orvalune://localhost";
constexpr std::string_view kPolicy = "default-src 'self'; script-src 'self'";
constexpr CspDigest kScriptDigest{DigestKind::Script, "'sha256-A'"};
constexpr std::string_view kEntryDocument = "<!doctype html><title>entry</title>";
constexpr std::string_view kAboutPage = "<!doctype html><title>about</title>";
constexpr std::string_view kGuidePage = "<!doctype html><title>guide</title>";
// Stored as they are, as the packer stores what Brotli cannot shrink.
const std::string kPicture = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xE3\x01\x9C", 19);
constexpr std::string_view kFont = "wOF2 glyphs";

HttpResponse serve(const FixtureTable& fixture, std::string_view path) {
  return serveAppRequest(fixture.table(), kPolicy, std::string(kOrigin) + std::string(path),
                         kOrigin);
}

const FixtureTable& pages() {
  static const FixtureTable fixture(
      FixtureFiles{
          {"/index.html", std::string(kEntryDocument)},
          {"/about.html", std::string(kAboutPage)},
          {"/guide/index.html", std::string(kGuidePage)},
          {"/data.json", "{\"a\": 1}"},
          {"/assets/picture.png", kPicture, Storage::Raw},
          {"/assets/font.woff2", std::string(kFont), Storage::Raw},
      },
      {kScriptDigest});
  return fixture;
}

struct PathAndBody {
  std::string_view path;
  std::string_view body;
};

void PrintTo(const PathAndBody& row, std::ostream* out) { *out << '"' << row.path << '"'; }

class LookUpTest : public ::testing::TestWithParam<PathAndBody> {};

// The file, then the page without ".html", then the folder's index, then the entry document.
TEST_P(LookUpTest, FindsTheFirstKeyTheTableHolds) {
  const auto response = serve(pages(), GetParam().path);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LookUpTest,
    ::testing::Values(
        PathAndBody{"/about.html", kAboutPage}, PathAndBody{"/about", kAboutPage},
        PathAndBody{"/about/", kAboutPage}, PathAndBody{"/guide", kGuidePage},
        PathAndBody{"/guide/", kGuidePage}, PathAndBody{"/guide/index.html", kGuidePage},
        PathAndBody{"/guide/../about", kEntryDocument}, PathAndBody{"/ABOUT", kEntryDocument},
        PathAndBody{"/data.json", "{\"a\": 1}"}, PathAndBody{"/assets/picture.png", kPicture},
        PathAndBody{"/assets/font.woff2", kFont}, PathAndBody{"/nothing/here", kEntryDocument}));

TEST(ServeAppRequestTest, WritesTheThreeHeadersInOrder) {
  const auto response = serve(pages(), "/about");
  EXPECT_EQ(
      response.headers,
      (Headers{{"Access-Control-Allow-Origin", "orvalune://localhost"},
               {"Content-Type", "text/html"},
               {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'sha256-A'"}}));
}

struct PathAndType {
  std::string_view path;
  std::string_view type;
};

void PrintTo(const PathAndType& row, std::ostream* out) { *out << '"' << row.path << '"'; }

class FileTypeTest : public ::testing::TestWithParam<PathAndType> {};

TEST_P(FileTypeTest, SendsTheTypeOfItsNameWithoutThePolicy) {
  const auto response = serve(pages(), GetParam().path);
  EXPECT_EQ(response.headers, (Headers{{"Access-Control-Allow-Origin", "orvalune://localhost"},
                                       {"Content-Type", std::string(GetParam().type)}}));
}

INSTANTIATE_TEST_SUITE_P(Files, FileTypeTest,
                         ::testing::Values(PathAndType{"/data.json", "application/json"},
                                           PathAndType{"/assets/picture.png", "image/png"},
                                           PathAndType{"/assets/font.woff2", "font/woff2"}));

class AnsweredByAPageTest : public ::testing::TestWithParam<PathAndBody> {};

// A path that names no file gets a page or the entry document, which is HTML whatever
// the path's extension says, and carries the policy.
TEST_P(AnsweredByAPageTest, IsHtmlWithThePolicyWhateverThePathSays) {
  const auto response = serve(pages(), GetParam().path);
  EXPECT_EQ(response.body, GetParam().body);
  EXPECT_EQ(
      response.headers,
      (Headers{{"Access-Control-Allow-Origin", "orvalune://localhost"},
               {"Content-Type", "text/html"},
               {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'sha256-A'"}}));
}

INSTANTIATE_TEST_SUITE_P(KnownExtensions, AnsweredByAPageTest,
                         ::testing::Values(PathAndBody{"/missing.png", kEntryDocument},
                                           PathAndBody{"/assets/missing.woff2", kEntryDocument},
                                           PathAndBody{"/missing.js", kEntryDocument},
                                           PathAndBody{"/missing.json", kEntryDocument}));

class TypedAsHtmlTest : public ::testing::TestWithParam<std::string_view> {};

// The type goes by the request path: one that reaches a file but ends without its
// extension sends it as HTML, which a web view renders as a document.
TEST_P(TypedAsHtmlTest, AFileTheRequestPathTypesAsHtmlCarriesThePolicy) {
  const auto response = serve(pages(), GetParam());
  EXPECT_EQ(response.body, "{\"a\": 1}");
  EXPECT_EQ(
      response.headers,
      (Headers{{"Access-Control-Allow-Origin", "orvalune://localhost"},
               {"Content-Type", "text/html"},
               {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'sha256-A'"}}));
}

INSTANTIATE_TEST_SUITE_P(PathsEndingPastTheExtension, TypedAsHtmlTest,
                         ::testing::Values("/data.json/.", "/data.json%2F", "/data.json\\",
                                           "/data.json%5C."));

TEST(ServeAppRequestTest, NamesTheOriginItIsGiven) {
  const std::string origin = "http://127.0.0.1:8123";
  const auto response = serveAppRequest(pages().table(), kPolicy, origin + "/data.json", origin);
  EXPECT_EQ(response.body, "{\"a\": 1}");
  EXPECT_EQ(response.headers.front(),
            (std::pair<std::string, std::string>{"Access-Control-Allow-Origin", origin}));
}

TEST(ServeAppRequestTest, RepairsIllFormedUtf8OnlyInHtmlDocuments) {
  const FixtureTable fixture(
      FixtureFiles{{"/index.html", "<p>caf\xE9</p>"}, {"/blob.bin", "caf\xE9"}});
  EXPECT_EQ(serve(fixture, "/").body, "<p>caf\xEF\xBF\xBD</p>");
  EXPECT_EQ(serve(fixture, "/blob.bin").body, "caf\xE9");
}

class NotFoundTest : public ::testing::TestWithParam<PathAndBody> {};

TEST_P(NotFoundTest, WithoutTheEntryDocumentAnswers500WithTheNormalisedPath) {
  const FixtureTable withoutEntry(FixtureFiles{{"/assets/app.js", "export {}"}});
  const auto response = serve(withoutEntry, GetParam().path);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.headers, (Headers{{"Content-Type", "text/plain"},
                                       {"Access-Control-Allow-Origin", "orvalune://localhost"}}));
  EXPECT_EQ(response.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NotFoundTest,
    ::testing::Values(PathAndBody{"/", "asset not found: index.html"},
                      PathAndBody{"/projects/42/", "asset not found: projects/42"},
                      PathAndBody{"/caf%C3%A9%FF?x=1", "asset not found: caf\xC3\xA9\xEF\xBF\xBD"},
                      PathAndBody{"//twice", "asset not found: /twice"}));

TEST(ServeAppRequestTest, StillFindsTheOtherFilesWithoutTheEntryDocument) {
  const FixtureTable withoutEntry(FixtureFiles{{"/assets/app.js", "export {}"}});
  const auto response = serve(withoutEntry, "/assets/app.js");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "export {}");
}

TEST(ResolveAssetTest, GivesTheBytesTheTypeAndThePolicyOfHtmlOnlyOrNothing) {
  const auto page = resolveAsset(pages().table(), kPolicy, "/about/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->body, kAboutPage);
  EXPECT_EQ(page->contentType, "text/html");
  EXPECT_EQ(page->policy, "default-src 'self'; script-src 'self' 'sha256-A'");

  const auto data = resolveAsset(pages().table(), kPolicy, "/data.json");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->contentType, "application/json");
  EXPECT_FALSE(data->policy.has_value());

  const FixtureTable withoutEntry(FixtureFiles{{"/assets/app.js", "export {}"}});
  EXPECT_FALSE(resolveAsset(withoutEntry.table(), kPolicy, "/").has_value());
}

TEST(ServeAppRequestTest, AnswersAnEntryThatDoesNotGiveItsSizeWith500) {
  static constexpr std::array<std::uint8_t, 4> kNotBrotli{0xFF, 0xFF, 0xFF, 0xFF};
  const FixtureTable valid(FixtureFiles{{"/index.html", std::string(kEntryDocument)}});
  auto shortened = valid.table().entries.front();
  --shortened.size;
  const FixtureTable raw(FixtureFiles{{"/index.html", std::string(kEntryDocument), Storage::Raw}});
  auto rawShortened = raw.table().entries.front();
  --rawShortened.size;
  auto rawLengthened = raw.table().entries.front();
  ++rawLengthened.size;

  struct Case {
    AssetEntry entry;
    std::string_view body;
  };
  for (const auto& [entry, body] : {Case{{"/index.html", Storage::Brotli, kNotBrotli, 100},
                                         "asset could not be decompressed: /index.html"},
                                    Case{shortened, "asset could not be decompressed: /index.html"},
                                    Case{rawShortened, "asset is not its size: /index.html"},
                                    Case{rawLengthened, "asset is not its size: /index.html"}}) {
    const std::array entries{entry};
    const auto response =
        serveAppRequest(AssetTable{entries, {}, {}}, kPolicy, "orvalune://localhost/", kOrigin);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, body);
  }
}

}  // namespace
}  // namespace orvalune
