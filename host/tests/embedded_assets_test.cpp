// The real front end as the build packed it. Nothing here knows its file names, nor which
// front end web/ holds: the script, style sheet and icon are found in the entry document,
// as a browser finds them, and a front end without a style sheet or an icon skips their
// rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config.h"
#include "serve.h"
#include "support.h"

namespace orvalune {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

enum class Asset { EntryDocument, Script, StyleSheet, Icon };

// The path, from the origin's root, that the first tag matching `tag` links by `attribute`
// ("./assets/index-….js" gives "assets/index-….js"); empty when no tag links one.
std::string linkedPath(const std::string& html, const std::string& tag,
                       const std::string& attribute) {
  const std::regex tags(tag, std::regex::icase);
  const std::regex link("\\b" + attribute + R"re(\s*=\s*"(?:\./|/)?([^"]+)")re", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tags); it != std::sregex_iterator();
       ++it) {
    const std::string text = it->str();
    std::smatch match;
    if (std::regex_search(text, match, link)) return match[1].str();
  }
  return {};
}

// The built files, and the paths the entry document links them by.
struct Bundle {
  fs::path folder = ORVALUNE_FRONTEND_DIST;
  std::string entryDocument = readFile(folder / "index.html");
  std::string scriptPath = linkedPath(entryDocument, R"re(<script\b[^>]*>)re", "src");
  std::string stylePath =
      linkedPath(entryDocument, R"re(<link\b[^>]*\brel\s*=\s*"stylesheet"[^>]*>)re", "href");
  std::string iconPath =
      linkedPath(entryDocument, R"re(<link\b[^>]*\brel\s*=\s*"icon"[^>]*>)re", "href");

  std::string pathOf(Asset asset) const {
    switch (asset) {
      case Asset::EntryDocument:
        return "index.html";
      case Asset::Script:
        return scriptPath;
      case Asset::StyleSheet:
        return stylePath;
      case Asset::Icon:
        return iconPath;
    }
    return {};
  }
  std::string bytesOf(Asset asset) const { return readFile(folder / pathOf(asset)); }
};

const Bundle& bundle() {
  static const Bundle built;
  return built;
}

HttpResponse serveUrl(std::string_view url) {
  return serveAppRequest(linkedAssets(), hostConfig().contentSecurityPolicy, url,
                         "orvalune://localhost");
}

std::string withNames(std::string text) {
  const auto replace = [&text](std::string_view placeholder, std::string_view value) {
    if (const auto at = text.find(placeholder); at != std::string::npos) {
      text.replace(at, placeholder.size(), value);
    }
  };
  const auto& script = bundle().scriptPath;
  const auto nameAt = script.rfind('/') + 1;  // 0 when the script sits at the root
  // The script's path with the first letter of its name percent-encoded.
  std::array<char, 4> escape{};
  std::snprintf(escape.data(), escape.size(), "%%%02X", static_cast<unsigned char>(script[nameAt]));
  auto escapedScript = script;
  escapedScript.replace(nameAt, 1, escape.data());
  replace("{script}", script);
  replace("{script-with-escape}", escapedScript);
  replace("{script-name}", script.substr(nameAt));
  replace("{style}", bundle().stylePath);
  replace("{icon}", bundle().iconPath);
  return text;
}

const char* describe(Asset asset) {
  switch (asset) {
    case Asset::EntryDocument:
      return "entry document";
    case Asset::Script:
      return "script";
    case Asset::StyleSheet:
      return "style sheet";
    case Asset::Icon:
      return "icon";
  }
  return "";
}

TEST(EmbeddedAssetsTest, EntryDocumentLinksItsScript) {
  EXPECT_FALSE(bundle().scriptPath.empty()) << bundle().entryDocument;
}

// The one name the front end's build gives by rule rather than by its content: the icon
// is named by the executable, so each product built on this one has an icon address of
// its own.
TEST(EmbeddedAssetsTest, IconIsServedUnderTheExecutablesName) {
  if (bundle().iconPath.empty()) GTEST_SKIP() << "the entry document links no icon";
  const std::string named = "assets/" + std::string(hostConfig().executableName) + "-icon.svg";
  EXPECT_EQ(bundle().iconPath, named);
  const auto response = serveUrl("orvalune://localhost/" + named);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, bundle().bytesOf(Asset::Icon));
}

struct RequestCase {
  std::string_view url;  // {script}, {style}... stand for the built names
  Asset served;
};

void PrintTo(const RequestCase& row, std::ostream* out) { *out << '"' << row.url << '"'; }

class EmbeddedRequestTest : public ::testing::TestWithParam<RequestCase> {};

constexpr auto kEntry = Asset::EntryDocument;

TEST_P(EmbeddedRequestTest, AnswersWithTheFileItsTypeAndThePolicyForHtmlOnly) {
  const auto served = GetParam().served;
  if (bundle().pathOf(served).empty()) {
    GTEST_SKIP() << "the entry document links no " << describe(served);
  }
  const auto response = serveUrl(withNames(std::string(GetParam().url)));

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, bundle().bytesOf(served));
  constexpr std::array kTypes{"text/html", "text/javascript", "text/css", "image/svg+xml"};
  const std::string type = kTypes[static_cast<std::size_t>(served)];
  ASSERT_GE(response.headers.size(), 2u);
  using Header = std::pair<std::string, std::string>;
  EXPECT_EQ(response.headers[0], (Header{"Access-Control-Allow-Origin", "orvalune://localhost"}));
  EXPECT_EQ(response.headers[1], (Header{"Content-Type", type}));
  if (served == Asset::EntryDocument) {
    ASSERT_EQ(response.headers.size(), 3u);
    EXPECT_EQ(response.headers[2].first, "Content-Security-Policy");
  } else {
    EXPECT_EQ(response.headers.size(), 2u) << "no policy header on a file that is not HTML";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmbeddedRequestTest,
    ::testing::Values(RequestCase{"orvalune://localhost/", kEntry},
                      RequestCase{"orvalune://localhost", kEntry},
                      RequestCase{"orvalune://localhost/index.html", kEntry},
                      RequestCase{"orvalune://localhost/index.html?tab=2#board", kEntry},
                      RequestCase{"orvalune://localhost/index.html/", kEntry},
                      RequestCase{"orvalune://localhost/{script}", Asset::Script},
                      RequestCase{"orvalune://localhost/{script}?v=1#x", Asset::Script},
                      RequestCase{"orvalune://localhost/{script-with-escape}", Asset::Script},
                      RequestCase{"orvalune://localhost/{style}", Asset::StyleSheet},
                      RequestCase{"orvalune://localhost/{icon}", Asset::Icon}));

INSTANTIATE_TEST_SUITE_P(
    SeparatorsAndDots, EmbeddedRequestTest,
    ::testing::Values(RequestCase{"orvalune://localhost/assets//{script-name}", Asset::Script},
                      RequestCase{"orvalune://localhost//assets/{script-name}", Asset::Script},
                      RequestCase{"orvalune://localhost/assets\\{script-name}", Asset::Script},
                      RequestCase{"orvalune://localhost/assets%5C{script-name}", Asset::Script},
                      RequestCase{"orvalune://localhost/./assets/./{script-name}", Asset::Script},
                      RequestCase{"orvalune://localhost/assets/../{script}", kEntry},
                      RequestCase{"orvalune://localhost/../{script}", kEntry},
                      RequestCase{"orvalune://localhost/assets/%2E%2E/{script}", kEntry}));

// Every other address shows the app, sniffed as the HTML it is whatever its name says.
INSTANTIATE_TEST_SUITE_P(Fallback, EmbeddedRequestTest,
                         ::testing::Values(RequestCase{"orvalune://localhost/projects/42", kEntry},
                                           RequestCase{"orvalune://localhost/missing.js", kEntry},
                                           RequestCase{"orvalune://localhost/assets/", kEntry},
                                           RequestCase{"orvalune://localhost/{script}x", kEntry},
                                           RequestCase{"orvalune://localhost/%FF%FE", kEntry},
                                           RequestCase{"orvalune://localhost/index%2", kEntry},
                                           RequestCase{"orvalune://localhost/%ZZ.css", kEntry},
                                           RequestCase{"orvalune://localhost/%", kEntry}));

INSTANTIATE_TEST_SUITE_P(
    OutsideTheOrigin, EmbeddedRequestTest,
    ::testing::Values(RequestCase{"https://example.com/{script}", kEntry},
                      RequestCase{"orvalune://localhost.example/{script}", kEntry},
                      RequestCase{"orvalune://localhost:8080/{script}", kEntry},
                      RequestCase{"", kEntry}));

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0;;) {
    const auto end = text.find(separator, at);
    pieces.emplace_back(text.substr(at, end - at));
    if (end == std::string_view::npos) return pieces;
    at = end + separator.size();
  }
}

// The web view lays out dates and numbers by the language the host gives it, which must be
// the one the served page declares, whatever page web/ holds.
TEST(EmbeddedAssetsTest, HostLanguageIsTheServedPagesOwn) {
  const HttpResponse entry = serveUrl("orvalune://localhost/index.html");
  ASSERT_EQ(entry.status, 200);
  std::smatch lang;
  ASSERT_TRUE(
      std::regex_search(entry.body, lang, std::regex(R"re(<html\b[^>]*\blang="([^"]*)")re")))
      << entry.body.substr(0, 200);
  EXPECT_EQ(lang[1].str(), hostConfig().language);
}

// Whatever the product configures: the header is the configured text with the served
// script's digest added to its script-src, and every other directive as written.
TEST(EmbeddedAssetsTest, PolicyAllowsExactlyTheServedScript) {
  const auto document = serveUrl("orvalune://localhost/");
  ASSERT_EQ(document.headers.size(), 3u);
  const auto script = serveUrl(withNames("orvalune://localhost/{script}"));

  auto expected = split(hostConfig().contentSecurityPolicy, "; ");
  auto scriptSrc = std::ranges::find_if(expected, [](const std::string& directive) {
    return directive == "script-src" || directive.starts_with("script-src ");
  });
  if (scriptSrc == expected.end()) scriptSrc = expected.insert(expected.end(), "script-src");
  const auto sources = split(*scriptSrc, " ");
  if (std::ranges::find(sources, "'self'") == sources.end()) *scriptSrc += " 'self'";
  *scriptSrc += " " + testing::sha256Source(script.body);
  EXPECT_EQ(split(document.headers[2].second, "; "), expected);
}

TEST(EmbeddedAssetsTest, ThreadsServingAtOnceGetIdenticalAnswers) {
  std::vector<std::string> urls = {"orvalune://localhost/",
                                   withNames("orvalune://localhost/{script}"),
                                   "orvalune://localhost/projects/42"};
  for (const auto& path : {bundle().stylePath, bundle().iconPath}) {
    if (!path.empty()) urls.push_back("orvalune://localhost/" + path);
  }
  std::vector<HttpResponse> expected;
  expected.reserve(urls.size());
  for (const auto& url : urls) expected.push_back(serveUrl(url));

  constexpr int kThreads = 8;
  constexpr int kRounds = 25;
  std::vector<int> mismatches(kThreads, 0);
  {
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        for (int round = 0; round < kRounds; ++round) {
          // Each thread starts at another file, so different files decode at once too.
          for (std::size_t i = 0; i < urls.size(); ++i) {
            const auto at = (i + static_cast<std::size_t>(thread)) % urls.size();
            if (serveUrl(urls[at]) != expected[at]) ++mismatches[thread];
          }
        }
      });
    }
  }
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
}  // namespace orvalune
