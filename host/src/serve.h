#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets.h"

namespace orvalune {

inline constexpr std::string_view kAppOrigin = "orvalune://localhost";

struct AssetResponse {
  std::string body;                        // decompressed bytes
  std::string contentType;
  std::optional<std::string> policy;       // HTML documents only
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in sending order
  std::string body;
};

// Answers any request of the web view for the application origin; never fails.
// `origin` is what precedes the path in `url` (and what the CORS header names).
HttpResponse serveAppRequest(const AssetTable& table, std::string_view policyText,
                             std::string_view url, std::string_view origin = kAppOrigin);

std::optional<AssetResponse> resolveAsset(const AssetTable& table, std::string_view policyText,
                                          std::string_view path);
std::string assetKey(std::string_view path);
std::string contentTypeFor(std::string_view bytes, std::string_view normalisedPath);
std::string buildPolicyHeader(const AssetTable& table, std::string_view policyText,
                              std::string_view documentKey);

}  // namespace orvalune
