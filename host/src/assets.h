#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvalune {

// How the packer stored a file: Brotli-compressed, or as it is where Brotli made it no
// smaller (a WOFF2 font or a PNG picture is compressed already).
enum class Storage { Brotli, Raw };

// One file of the front end as the build packed it, under its key.
struct AssetEntry {
  std::string_view key;  // "/index.html", "/assets/index-<hash>.js", ...
  Storage storage;
  std::span<const std::uint8_t> stored;  // the Brotli stream, or the file's own bytes
  std::size_t size;                      // of the file, so a request allocates its buffer once
};

enum class DigestKind { Script, Style };

// "'sha256-<base64>'", 53 characters.
struct CspDigest {
  DigestKind kind;
  std::string_view value;
};

struct DocumentDigests {
  std::string_view key;
  std::span<const CspDigest> digests;
};

// Read-only and shared by every request thread without locks.
struct AssetTable {
  std::span<const AssetEntry> entries;
  std::span<const CspDigest> globalDigests;          // for every HTML document
  std::span<const DocumentDigests> documentDigests;  // per HTML document key
};

// The table the program was built with, which its build target names by linking one
// asset table's library (orvalune_asset_table in host/CMakeLists.txt): that library
// defines ORVALUNE_ASSET_TABLE as the function the packer wrote for it.
#ifdef ORVALUNE_ASSET_TABLE
const AssetTable& ORVALUNE_ASSET_TABLE();
inline const AssetTable& linkedAssets() { return ORVALUNE_ASSET_TABLE(); }
#endif

}  // namespace orvalune
