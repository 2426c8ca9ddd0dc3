#pragma once

// The dialog that tells the user why the program ends: a program without a console has
// nobody to read its error stream.

#include <string_view>

namespace orvalune::platform {

// A modal message box titled "Error" that names the product and gives `line`, the one line
// the failure is written to the error stream with; returns once the user has closed it.
// Called on the main thread after the shell has ended, never inside a runtime's handler.
void showFailureDialog(std::string_view productName, std::string_view line);

}  // namespace orvalune::platform
