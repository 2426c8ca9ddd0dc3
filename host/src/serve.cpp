#include "serve.h"

#include <algorithm>
#include <stdexcept>

#include "content_type.h"
#include "decode.h"
#include "origin.h"
#include "text.h"

namespace orvalune {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kEntryDocument = "index.html";

// Only a table whose bytes were not written by the packer can hold one of these;
// the request still gets an answer that says what went wrong.
class CorruptAsset : public std::runtime_error {
 public:
  CorruptAsset(std::string_view fault, std::string_view key)
      : std::runtime_error("asset " + std::string(fault) + ": " + std::string(key)) {}
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

bool hasRoot(std::string_view path) {
  if (hasDrivePrefix(path)) path.remove_prefix(2);
  return !path.empty() && isSeparator(path.front());
}

struct Found {
  const AssetEntry* entry;
  std::string key;  // the document key: decides whether the policy header is built
};

std::optional<Found> lookUpKey(const AssetTable& table, std::string key) {
  const auto found = std::ranges::find(table.entries, key, &AssetEntry::key);
  if (found == table.entries.end()) return std::nullopt;
  return Found{&*found, std::move(key)};
}

// The file itself, then the page it may name without ".html", then a folder's index,
// and the entry document for everything else: every address of the app shows the app.
std::optional<Found> lookUp(const AssetTable& table, std::string_view path) {
  std::string candidate;
  for (const auto suffix : {""sv, ".html"sv, "/index.html"sv}) {
    candidate.assign(path).append(suffix);
    if (auto found = lookUpKey(table, assetKey(candidate))) return found;
  }
  return lookUpKey(table, assetKey(kEntryDocument));
}

// Every request gets the file in a buffer of its own; nothing is cached or shared.
std::string fileBytes(const AssetEntry& entry) {
  if (entry.storage == Storage::Raw) {
    if (entry.stored.size() != entry.size) throw CorruptAsset("is not its size", entry.key);
    return {entry.stored.begin(), entry.stored.end()};
  }
  auto bytes = decodeBrotli(entry.stored, entry.size);
  if (!bytes) throw CorruptAsset("could not be decompressed", entry.key);
  return std::move(*bytes);
}

std::optional<AssetResponse> resolveNormalised(const AssetTable& table, std::string_view policyText,
                                               std::string_view normalisedPath) {
  auto found = lookUp(table, normalisedPath);
  if (!found) return std::nullopt;

  AssetResponse response;
  response.body = fileBytes(*found->entry);
  const bool htmlDocument = found->key.ends_with(".html");
  if (htmlDocument) response.body = toValidUtf8(std::move(response.body));
  response.contentType = contentTypeFor(response.body, normalisedPath);
  // The type goes by the request path, so a file reached by a path that ends without its
  // extension ("app.js/.", "app.js%2F") goes out as HTML; the web view renders that as
  // a document, and no document may escape the policy.
  if (htmlDocument || response.contentType == "text/html") {
    response.policy = buildPolicyHeader(table, policyText, found->key);
  }
  return response;
}

HttpResponse textError(std::string_view origin, std::string body) {
  return {500,
          {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", std::string(origin)}},
          std::move(body)};
}

using Directive = std::pair<std::string_view, std::vector<std::string_view>>;

std::string_view trim(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// Directives keep the place of their first appearance; a later one of the same name
// replaces the sources of the earlier.
std::vector<Directive> parsePolicy(std::string_view policyText) {
  std::vector<Directive> directives;
  while (!policyText.empty()) {
    const auto end = std::min(policyText.find(';'), policyText.size());
    auto piece = trim(policyText.substr(0, end));
    policyText.remove_prefix(std::min(end + 1, policyText.size()));
    if (piece.empty()) continue;

    std::vector<std::string_view> words;
    while (!piece.empty()) {
      const auto space = std::min(piece.find(' '), piece.size());
      if (space > 0) words.push_back(piece.substr(0, space));
      piece.remove_prefix(std::min(space + 1, piece.size()));
    }
    const auto name = words.front();
    words.erase(words.begin());
    const auto existing = std::ranges::find(directives, name, &Directive::first);
    if (existing == directives.end()) {
      directives.emplace_back(name, std::move(words));
    } else {
      existing->second = std::move(words);
    }
  }
  return directives;
}

}  // namespace

std::string normalisePath(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  auto decoded = percentDecodeUtf8(path);
  if (decoded.empty()) return std::string(kEntryDocument);
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

std::string assetKey(std::string_view path) {
  std::string rooted;
  if (!hasRoot(path)) {
    // A drive letter without a root ("C:x") is then just part of a file name.
    rooted.reserve(path.size() + 1);
    rooted += '/';
    rooted += path;
    path = rooted;
  }

  std::string key;
  key.reserve(path.size() + 1);
  if (hasDrivePrefix(path)) {
    key += path.substr(0, 2);
    path.remove_prefix(2);
  }
  key += '/';
  while (!path.empty()) {
    const auto separator = std::ranges::find_if(path, isSeparator);
    const auto component = path.substr(0, static_cast<std::size_t>(separator - path.begin()));
    path.remove_prefix(std::min(component.size() + 1, path.size()));
    if (component.empty() || component == ".") continue;
    // ".." is written like any other component: it names no key, so a path cannot
    // climb out of the table.
    key += component;
    key += '/';
  }
  if (key != "/") key.pop_back();
  return key;
}

std::string buildPolicyHeader(const AssetTable& table, std::string_view policyText,
                              std::string_view documentKey) {
  auto directives = parsePolicy(policyText);

  std::vector<CspDigest> digests(table.globalDigests.begin(), table.globalDigests.end());
  const auto forDocument =
      std::ranges::find(table.documentDigests, documentKey, &DocumentDigests::key);
  if (forDocument != table.documentDigests.end()) {
    digests.insert(digests.end(), forDocument->digests.begin(), forDocument->digests.end());
  }

  for (const auto& [kind, name] : {std::pair{DigestKind::Script, "script-src"sv},
                                   std::pair{DigestKind::Style, "style-src"sv}}) {
    // Captured by a copy of its own: clang before 16 cannot capture a structured binding.
    const auto ofKind = [kind = kind](const CspDigest& d) { return d.kind == kind; };
    if (std::ranges::none_of(digests, ofKind)) {
      continue;
    }
    auto directive = std::ranges::find(directives, name, &Directive::first);
    if (directive == directives.end()) {
      directives.emplace_back(name, std::vector<std::string_view>{});
      directive = std::prev(directives.end());
    }
    auto& sources = directive->second;
    if (std::ranges::find(sources, "'self'"sv) == sources.end()) sources.emplace_back("'self'");
    for (const auto& digest : digests) {
      if (digest.kind == kind) sources.push_back(digest.value);
    }
  }

  std::string header;
  for (const auto& [name, sources] : directives) {
    if (!header.empty()) header += "; ";
    header += name;
    for (const auto source : sources) {
      header += ' ';
      header += source;
    }
  }
  return header;
}

std::optional<AssetResponse> resolveAsset(const AssetTable& table, std::string_view policyText,
                                          std::string_view path) {
  return resolveNormalised(table, policyText, normalisePath(path));
}

HttpResponse serverError(std::string_view origin) { return textError(origin, {}); }

HttpResponse serveAppRequest(const AssetTable& table, std::string_view policyText,
                             std::string_view url, std::string_view origin) {
  const auto path = normalisePath(pathOnOrigin(url, origin).value_or(""));
  std::optional<AssetResponse> asset;
  try {
    asset = resolveNormalised(table, policyText, path);
  } catch (const CorruptAsset& error) {
    return textError(origin, error.what());
  }
  if (!asset) return textError(origin, "asset not found: " + path);

  HttpResponse response;
  response.headers.reserve(3);
  response.headers.emplace_back("Access-Control-Allow-Origin", origin);
  response.headers.emplace_back("Content-Type", std::move(asset->contentType));
  if (asset->policy) {
    response.headers.emplace_back("Content-Security-Policy", std::move(*asset->policy));
  }
  response.body = std::move(asset->body);
  return response;
}

}  // namespace orvalune
