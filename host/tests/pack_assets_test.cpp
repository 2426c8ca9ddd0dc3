// The packer as the build runs it, on small front-end folders of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "row_name.h"
#include "support.h"

namespace orvalune {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

constexpr std::string_view kEntryDocument =
    "<!doctype html>\n<html lang=\"pt-BR\">\n<head>\n"
    "<link rel=\"icon\" href=\"./assets/icon.svg\" />\n"
    "<script type=\"module\" crossorigin src=\"./assets/index-Zz9.js\"></script>\n"
    "<link rel=\"stylesheet\" crossorigin href=\"./assets/index-Yy8.css\">\n"
    "<link rel=\"preconnect\" href=\"https://example.com\">\n"
    "</head>\n<body><a href=\"#root\">x</a><div id=\"root\"></div></body>\n</html>\n";
constexpr std::string_view kScript = "console.log('Orvalune');\n";

struct PackRun {
  int status;
  std::string errors;
};

void writeFile(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class PackAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder rather than one named after the test: a parameterised test's name
    // holds a "/", which made a folder inside a folder that nobody removed.
    auto folder = (fs::temp_directory_path() / "orvalune-pack-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr) << folder << ": " << std::strerror(errno);
    root_ = folder;
    writeFile(dist() / "index.html", kEntryDocument);
    writeFile(dist() / "assets/index-Zz9.js", kScript);
    writeFile(dist() / "assets/index-Yy8.css", "body { margin: 0 }\n");
    writeFile(dist() / "assets/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  fs::path dist() const { return root_ / "dist"; }
  fs::path output() const { return root_ / "out/embedded_assets.cpp"; }

  // Packs every file now in dist/, as the build's glob would list them.
  PackRun pack(const fs::path& folder, std::string_view accessor = "testedAssets") const {
    std::string command = std::string(ORVALUNE_PACK) + " '" + std::string(accessor) + "' '" +
                          folder.string() + "' '" + output().string() + "'";
    if (fs::exists(folder)) {
      for (const auto& file : fs::recursive_directory_iterator(folder)) {
        if (file.is_regular_file()) command += " '" + file.path().string() + "'";
      }
    }
    const auto errors = root_ / "errors.txt";
    const int status = std::system((command + " 2>'" + errors.string() + "'").c_str());
    return {WEXITSTATUS(status), readFile(errors)};
  }

  fs::path root_;
};

// A few KB that no compressor shrinks, the same on every run.
std::string noise(std::size_t size) {
  std::mt19937 generator(20261113);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// The bytes of the array the generated source writes for `key`, from its hex digits.
std::string storedBytes(const std::string& source, const std::string& key) {
  const auto comment = source.find("\n// " + key);
  if (comment == std::string::npos) return {};
  const auto begin = source.find('{', comment);
  const auto end = source.find("};", begin);
  std::string bytes;
  for (auto at = source.find("0x", begin); at < end; at = source.find("0x", at + 2)) {
    bytes += static_cast<char>(std::stoi(source.substr(at + 2, 2), nullptr, 16));
  }
  return bytes;
}

TEST_F(PackAssetsTest, WritesTheTableWithEveryFileAndTheScriptDigest) {
  // A picture Brotli cannot shrink, and a file with nothing in it.
  const auto picture = noise(4096);
  writeFile(dist() / "assets/grain.png", picture);
  writeFile(dist() / "assets/empty.txt", "");
  const auto run = pack(dist());
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto source = readFile(output());
  // Brotli shrinks the entry document; it adds to a file of a few dozen bytes.
  for (const auto& [key, storage] : {std::pair{"/index.html", "Storage::Brotli"},
                                     std::pair{"/assets/index-Zz9.js", "Storage::Raw"},
                                     std::pair{"/assets/index-Yy8.css", "Storage::Raw"},
                                     std::pair{"/assets/icon.svg", "Storage::Raw"},
                                     std::pair{"/assets/grain.png", "Storage::Raw"}}) {
    EXPECT_NE(source.find(std::string("{\"") + key + "\", " + storage + ", kAsset"),
              std::string::npos)
        << key << " not " << storage << " in " << source.substr(source.find("kEntries"));
  }
  EXPECT_EQ(storedBytes(source, "/assets/grain.png"), picture);
  EXPECT_EQ(storedBytes(source, "/assets/index-Zz9.js"), kScript);
  EXPECT_NE(source.find("{\"/assets/empty.txt\", Storage::Raw, {}, 0}"), std::string::npos);
  const auto digest = testing::sha256Source(kScript);
  EXPECT_EQ(digest.size(), 53u);
  EXPECT_NE(source.find("{DigestKind::Script, \"" + digest + "\"}"), std::string::npos) << source;
  // Under the name the build gave it: a program that links two tables reaches each.
  EXPECT_NE(source.find("const AssetTable& testedAssets() { return kTable; }"), std::string::npos);
}

TEST_F(PackAssetsTest, LeavesAnUnchangedOutputUntouchedAndRewritesAChangedOne) {
  ASSERT_EQ(pack(dist()).status, 0);
  const auto firstWrite = fs::last_write_time(output());
  fs::last_write_time(output(), firstWrite - std::chrono::hours(1));
  const auto backdated = fs::last_write_time(output());

  ASSERT_EQ(pack(dist()).status, 0);
  EXPECT_EQ(fs::last_write_time(output()), backdated);

  writeFile(dist() / "assets/index-Zz9.js", "console.log('changed');\n");
  ASSERT_EQ(pack(dist()).status, 0);
  EXPECT_NE(fs::last_write_time(output()), backdated);
  EXPECT_NE(readFile(output()).find(testing::sha256Source("console.log('changed');\n")),
            std::string::npos);
}

struct FailureCase {
  std::string_view name;
  std::vector<std::string_view> removed;  // files of the fixture deleted before packing
  std::string_view message;
  std::string_view accessor = "testedAssets";
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class PackFailureTest : public PackAssetsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PackFailureTest, FailsWithOneClearLine) {
  for (const auto removed : GetParam().removed) fs::remove_all(dist() / removed);
  const auto run = pack(dist(), GetParam().accessor);
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(fs::exists(output()));
  EXPECT_TRUE(run.errors.starts_with("orvalune-pack: ")) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Folders, PackFailureTest,
    ::testing::Values(
        FailureCase{"no front-end folder", {""}, "not found: build the front end first"},
        FailureCase{"an accessor that is no C++ name", {}, "accessor 9-lives is not a C++ name", "9-lives"},
        FailureCase{"no accessor", {}, "accessor  is not a C++ name", ""},
        FailureCase{"no entry document", {"index.html"}, "index.html not found"},
        FailureCase{"a linked style sheet missing", {"assets/index-Yy8.css"},
                    "index.html names \"./assets/index-Yy8.css\", which"},
        FailureCase{"the script missing", {"assets/index-Zz9.js"},
                    "index.html names \"./assets/index-Zz9.js\", which"}),
    orvalune::testing::RowName{});
// clang-format on

}  // namespace
}  // namespace orvalune
