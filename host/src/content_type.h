#pragma once

#include <optional>
#include <string_view>

namespace orvalune {

// The type sent for a file the table's extension list names: the text after the last "."
// of the path, compared exactly; nothing for any other extension.
std::optional<std::string_view> typeForExtension(std::string_view path);

// By the extension when the list names it; otherwise by the leading bytes, and as HTML
// when they tell nothing either.
std::string_view contentTypeFor(std::string_view bytes, std::string_view normalisedPath);

}  // namespace orvalune
