#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets.h"

namespace orvalune::testing {

struct FixtureFile {
  std::string key;
  std::string bytes;
  Storage storage = Storage::Brotli;  // how the table built from it holds the bytes
};

using FixtureFiles = std::vector<FixtureFile>;

struct FixtureDocumentDigests {
  std::string key;
  std::vector<CspDigest> digests;
};

// An asset table built from plain texts, for what the real bundle cannot show: a table
// without the entry document, other pages, digests of every kind.
class FixtureTable {
 public:
  explicit FixtureTable(FixtureFiles files, std::vector<CspDigest> everyDocument = {},
                        std::vector<FixtureDocumentDigests> byDocument = {});
  FixtureTable(const FixtureTable&) = delete;
  FixtureTable& operator=(const FixtureTable&) = delete;

  const AssetTable& table() const { return table_; }

 private:
  FixtureFiles files_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<AssetEntry> entries_;
  std::vector<CspDigest> everyDocument_;
  std::vector<FixtureDocumentDigests> byDocumentStorage_;
  std::vector<DocumentDigests> byDocument_;
  AssetTable table_;
};

// The policy source for these bytes, computed here independently of the packer.
std::string sha256Source(std::string_view bytes);

// The whole file, or nothing if it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace orvalune::testing
