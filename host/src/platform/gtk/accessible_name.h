#pragma once

#include <string_view>

namespace orvalune::platform {

// Makes screen readers announce the program by `productName`. Needs GTK initialised.
void nameAccessibleApplication(std::string_view productName);

}  // namespace orvalune::platform
