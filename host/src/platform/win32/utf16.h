#pragma once

// Windows speaks UTF-16; the host and its serving core speak UTF-8.

#include <string>
#include <string_view>

namespace orvalune::platform {

std::wstring toUtf16(std::string_view text);
std::string toUtf8(std::wstring_view text);

}  // namespace orvalune::platform
