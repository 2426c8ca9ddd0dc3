// The table the build packed from a folder holds every file of that folder under its
// key, each coming back byte for byte, Brotli-compressed where that makes it smaller and
// stored as it is everywhere else. Built twice: over the real front end, and over a
// folder with files Brotli cannot shrink (fixture-assets/), which the front end need not
// have.

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "assets.h"
#include "support.h"

namespace orvalune {
namespace {

namespace fs = std::filesystem;

// The smallest Brotli stream of the file, at the quality and window the packer uses.
std::size_t smallestBrotli(const std::string& bytes) {
  std::string stream(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  auto size = stream.size();
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                                    bytes.size(),
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(stream.data())));
  return size;
}

std::string decoded(const AssetEntry& entry) {
  std::string bytes(entry.size, '\0');
  auto size = bytes.size();
  EXPECT_EQ(BrotliDecoderDecompress(entry.stored.size(), entry.stored.data(), &size,
                                    reinterpret_cast<std::uint8_t*>(bytes.data())),
            BROTLI_DECODER_RESULT_SUCCESS)
      << entry.key;
  EXPECT_EQ(size, entry.size) << entry.key;
  return bytes;
}

TEST(PackedTableTest, HoldsEveryFileByteForByteCompressedOnlyWhereThatIsSmaller) {
  const fs::path folder = ORVALUNE_PACKED_FOLDER;
  std::map<std::string, std::string> built;
  for (const auto& file : fs::recursive_directory_iterator(folder)) {
    if (file.is_regular_file()) {
      const auto relative = file.path().lexically_relative(folder).generic_string();
      built[std::string("/").append(relative)] = testing::readFile(file.path());
    }
  }
  ASSERT_FALSE(built.empty()) << folder;

  std::map<std::string, std::string> packed;
  for (const auto& entry : linkedAssets().entries) {
    const std::string key(entry.key);
    const auto file = built.find(key);
    ASSERT_NE(file, built.end()) << key << " is packed but not in " << folder;
    const auto smallest = smallestBrotli(file->second);
    if (entry.storage == Storage::Brotli) {
      EXPECT_LT(entry.stored.size(), entry.size) << key << " is stored compressed, no smaller";
      packed[key] = decoded(entry);
    } else {
      EXPECT_GE(smallest, entry.size) << key << " is stored as it is, though Brotli shrinks it";
      EXPECT_EQ(entry.stored.size(), entry.size) << key;
      packed[key] = std::string(entry.stored.begin(), entry.stored.end());
    }
  }
  EXPECT_EQ(packed, built);
}

}  // namespace
}  // namespace orvalune
