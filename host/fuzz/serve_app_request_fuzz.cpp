// Arbitrary request addresses against a packed bundle. Whatever the address, an answer
// comes, and it is the file the address names, or else the entry document: one of the
// bundle's files byte for byte, never anything past the table. Every answer typed as
// HTML carries the policy. The same address against the bundle without its entry
// document gets the file it names, or else the "asset not found" answer.
//
// Built twice: on the real bundle, whose script is large enough to slow every input that
// names it, and on a table of tiny files with pages, folders and names that need escaping,
// which explores paths far faster. Brotli cannot shrink a file of a few bytes, so most of
// the tiny files are stored as they are: both ways of storing a file are fuzzed.

#include <brotli/decode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check.h"
#include "config.h"
#include "serve.h"
#include "text.h"

namespace orvalune {
namespace {

using fuzz::require;
using Header = std::pair<std::string, std::string>;
using namespace std::string_view_literals;

// The origin the corpus spells its addresses with.
constexpr std::string_view kOrigin = "orvalune://localhost";
constexpr std::string_view kEntryKey = "/index.html";

// The names a path spells: "/" and "\" both separate, empty and "." names are dropped,
// ".." is a name like any other. Written apart from assetKey so that the two can disagree.
std::vector<std::string_view> namesIn(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const auto end = std::min(path.find_first_of("/\\"), path.size());
    const auto name = path.substr(0, end);
    if (!name.empty() && name != ".") names.push_back(name);
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return names;
}

struct PackedFile {
  std::string_view key;
  std::vector<std::string_view> names;  // of the key, which the table keeps
  std::string bytes;                    // decompressed here, not by the code under test
};

std::string decompressed(const AssetEntry& entry) {
  if (entry.storage == Storage::Raw) {
    require(entry.stored.size() == entry.size, "a file stored as it is has its size", entry.key);
    return {entry.stored.begin(), entry.stored.end()};
  }
  std::string bytes(entry.size, '\0');
  auto size = bytes.size();
  const auto result = BrotliDecoderDecompress(entry.stored.size(), entry.stored.data(), &size,
                                              reinterpret_cast<std::uint8_t*>(bytes.data()));
  require(result == BROTLI_DECODER_RESULT_SUCCESS && size == entry.size,
          "the packed bundle decompresses", entry.key);
  return bytes;
}

struct Bundle {
  std::vector<PackedFile> files;
  const PackedFile* entryDocument = nullptr;
  std::vector<AssetEntry> entriesWithoutEntryDocument;
  AssetTable withoutEntryDocument;
  std::string policy;

  Bundle() {
    const auto& table = linkedAssets();
    files.reserve(table.entries.size());
    for (const auto& entry : table.entries) {
      files.push_back({entry.key, namesIn(entry.key), decompressed(entry)});
      if (entry.key == kEntryKey) {
        entryDocument = &files.back();
      } else {
        entriesWithoutEntryDocument.push_back(entry);
      }
    }
    require(entryDocument != nullptr, "the bundle holds the entry document", kEntryKey);
    withoutEntryDocument = {entriesWithoutEntryDocument, table.globalDigests,
                            table.documentDigests};
    policy = buildPolicyHeader(table, hostConfig().contentSecurityPolicy, kEntryKey);
  }

  // The files an address names in the bundle, and in the bundle without its entry
  // document: inside the application origin, the file whose key has the names of the
  // address once its escapes are decoded, whatever separators and dots spell them;
  // failing that, the page it spells without ".html", then the folder whose index it
  // spells. One "/" at the end, as written, is no part of the path.
  struct Named {
    const PackedFile* withEntryDocument = nullptr;
    const PackedFile* withoutEntryDocument = nullptr;
  };
  Named filesNamedBy(std::string_view url) const {
    Named named;
    url = url.substr(0, url.find_first_of("?#"));
    if (!url.starts_with(kOrigin)) return named;
    url.remove_prefix(kOrigin.size());
    if (!url.empty() && url.front() != '/') return named;
    if (url.ends_with('/')) url.remove_suffix(1);
    const auto path = percentDecodeUtf8(url);
    for (const auto suffix : {""sv, ".html"sv, "/index.html"sv}) {
      const auto candidate = path + std::string(suffix);
      const auto names = namesIn(candidate);
      for (const auto& file : files) {
        if (file.names != names) continue;
        if (!named.withEntryDocument) named.withEntryDocument = &file;
        if (!named.withoutEntryDocument && &file != entryDocument) {
          named.withoutEntryDocument = &file;
        }
      }
      if (named.withoutEntryDocument) break;
    }
    return named;
  }

  const PackedFile* fileWithBytes(std::string_view body) const {
    const auto found = std::ranges::find(files, body, &PackedFile::bytes);
    return found == files.end() ? nullptr : &*found;
  }
};

const Bundle& bundle() {
  static const Bundle packed;
  return packed;
}

const std::string* header(const HttpResponse& response, std::string_view name) {
  const auto found = std::ranges::find(response.headers, name, &Header::first);
  return found == response.headers.end() ? nullptr : &found->second;
}

// Everything a 200 answer promises, and that it is `expected`.
void checkFileAnswer(const HttpResponse& response, const PackedFile& expected,
                     std::string_view url) {
  require(response.status == 200, "status 200 for a file", url);
  require(response.headers.size() >= 2 &&
              response.headers[0] == Header("Access-Control-Allow-Origin", kOrigin) &&
              response.headers[1].first == "Content-Type",
          "the origin header, then the type", url);

  const auto* file = bundle().fileWithBytes(response.body);
  require(file != nullptr, "the body is one of the bundle's files", url);
  require(file == &expected, "the file the address names, or else the entry document", url);

  const auto* policy = header(response, "Content-Security-Policy");
  const bool html = file == bundle().entryDocument || response.headers[1].second == "text/html";
  require(!html || (policy && *policy == bundle().policy), "an HTML answer carries the policy",
          url);
  require(html || response.headers.size() == 2, "no policy on other files", url);
}

void checkNotFoundAnswer(const HttpResponse& response, std::string_view url) {
  constexpr auto kPrefix = "asset not found: "sv;
  require(response.status == 500, "status 500 when nothing is found", url);
  require(response.headers ==
              decltype(response.headers){{"Content-Type", "text/plain"},
                                         {"Access-Control-Allow-Origin", std::string(kOrigin)}},
          "the not-found answer's headers", url);
  require(response.body.starts_with(kPrefix) &&
              fuzz::isValidUtf8(std::string_view(response.body).substr(kPrefix.size())),
          "the not-found answer names the path as UTF-8", url);
}

}  // namespace
}  // namespace orvalune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalune;
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const auto policyText = hostConfig().contentSecurityPolicy;
  const auto named = bundle().filesNamedBy(url);
  checkFileAnswer(serveAppRequest(linkedAssets(), policyText, url, kOrigin),
                  named.withEntryDocument ? *named.withEntryDocument : *bundle().entryDocument,
                  url);

  const auto withoutEntry =
      serveAppRequest(bundle().withoutEntryDocument, policyText, url, kOrigin);
  if (named.withoutEntryDocument) {
    checkFileAnswer(withoutEntry, *named.withoutEntryDocument, url);
  } else {
    checkNotFoundAnswer(withoutEntry, url);
  }
  return 0;
}
