#pragma once

#include <optional>
#include <string_view>

namespace orvalune {

// The path an address names on `origin`: what follows the origin up to the first "?" or
// "#", empty for the origin itself. Nothing when the address lies outside it, which
// includes another scheme, host or port, credentials in front of the host, a host that
// merely begins with the origin's own ("orvalune.localhost.example"), and every address
// when the origin is empty. The one reading of "on the application origin": what the
// serving core answers and what the window may load are the same addresses.
std::optional<std::string_view> pathOnOrigin(std::string_view address, std::string_view origin);

}  // namespace orvalune
