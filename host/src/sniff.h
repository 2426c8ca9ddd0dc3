#pragma once

#include <optional>
#include <string_view>

namespace orvalune {

// Names the format of `bytes` from their leading bytes: common binary formats by their
// signatures, and among text formats HTML, XML and shell scripts. Anything else,
// plain text included, gives nothing, and the caller goes by the file's extension.
std::optional<std::string_view> sniffContentType(std::string_view bytes);

}  // namespace orvalune
