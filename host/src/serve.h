#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets.h"

namespace orvalune {

struct AssetResponse {
  std::string body;  // decompressed bytes
  std::string contentType;
  std::optional<std::string> policy;  // HTML documents, and whatever goes out typed as HTML
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in sending order
  std::string body;

  friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

// Answers any request of the web view for the application origin; never fails: a
// path that matches nothing gets the entry document. `origin` is what precedes the
// path in `url` (and what the CORS header names); an address outside it is answered
// as the root. Each platform has its own origin, so the caller always names it.
HttpResponse serveAppRequest(const AssetTable& table, std::string_view policyText,
                             std::string_view url, std::string_view origin);

// The answer for a request of the application origin that the platform could not answer
// otherwise (its own part failed): status 500 with the headers of the core's errors and an
// empty body, so the request still ends inside the origin.
HttpResponse serverError(std::string_view origin);

// The path of a request as the look-up reads it: one trailing "/" and one leading "/"
// dropped, percent-escapes decoded as UTF-8, and the empty path read as "index.html".
std::string normalisePath(std::string_view path);

// Finds the file for a request path (before normalisation), falling back to the entry
// document; nothing when the table lacks even that.
std::optional<AssetResponse> resolveAsset(const AssetTable& table, std::string_view policyText,
                                          std::string_view path);

// The table key of a path read as a Windows path: "/" and "\" both separate, repeated
// separators and "." components vanish, ".." is kept (never resolved) as "../".
std::string assetKey(std::string_view path);

// The policy text with the table's digests for `documentKey` added to script-src and
// style-src.
std::string buildPolicyHeader(const AssetTable& table, std::string_view policyText,
                              std::string_view documentKey);

}  // namespace orvalune
