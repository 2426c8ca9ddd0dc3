#include "origin.h"

namespace orvalune {

std::optional<std::string_view> pathOnOrigin(std::string_view address, std::string_view origin) {
  if (origin.empty()) return std::nullopt;
  address = address.substr(0, address.find_first_of("?#"));
  if (!address.starts_with(origin)) return std::nullopt;
  const auto path = address.substr(origin.size());
  if (!path.empty() && path.front() != '/') return std::nullopt;
  return path;
}

}  // namespace orvalune
