#pragma once

#include <string>
#include <string_view>

namespace orvalune {

// Decodes %XX escapes to bytes and reads the result as UTF-8, each ill-formed
// sequence becoming one U+FFFD. A "%" not followed by two hex digits stays as it is.
std::string percentDecodeUtf8(std::string_view text);

// The bytes as UTF-8, each maximal ill-formed subsequence replaced by U+FFFD
// (the Unicode recommendation that browsers and most libraries follow). Well-formed
// input, the usual case, is returned without a copy.
std::string toValidUtf8(std::string bytes);

// Whether every byte belongs to a well-formed UTF-8 sequence (read in place, not copied).
bool isUtf8(std::string_view bytes);

}  // namespace orvalune
