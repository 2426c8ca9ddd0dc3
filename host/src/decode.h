#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvalune {

// Decodes a Brotli stream whose decoded size is known into a new string of that size;
// nothing for a stream that is corrupt or decodes to more than `size` bytes.
std::optional<std::string> decodeBrotli(std::span<const std::uint8_t> stream, std::size_t size);

}  // namespace orvalune
