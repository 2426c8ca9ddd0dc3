#pragma once

// One line per request, as the Linux host and the Windows web view layer each print the
// answers they give, so the two can be compared: path, status, every header in sending
// order, and the body's SHA-256 (as the policy writes digests).

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets.h"

namespace orvalune::testing {

// The paths both tables answer: every file of the table, the root and a path that names
// no file.
inline std::vector<std::string> answerTablePaths(const AssetTable& table) {
  std::vector<std::string> paths{"/"};
  for (const AssetEntry& entry : table.entries) paths.emplace_back(entry.key);
  paths.emplace_back("/projects/42");
  return paths;
}

inline void printAnswer(std::string_view path, int status,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        std::string_view bodyDigest) {
  std::string line = std::string(path) + "\t" + std::to_string(status);
  for (const auto& [name, value] : headers) {
    line += '\t';
    line += name;
    line += ": ";
    line += value;
  }
  line += "\tbody " + std::string(bodyDigest) + "\n";
  std::fputs(line.c_str(), stdout);
}

}  // namespace orvalune::testing
