#pragma once

#include <optional>
#include <string_view>

namespace orvalune {

// The type sent for a file the table's extension list names: the text after the last "."
// of the path, compared exactly; nothing for any other extension.
std::optional<std::string_view> typeForExtension(std::string_view path);

// SVG by its name; anything else by its leading bytes when they name a type other than
// plain text, then by the extension list, and as HTML when neither knows it.
std::string_view contentTypeFor(std::string_view bytes, std::string_view normalisedPath);

}  // namespace orvalune
