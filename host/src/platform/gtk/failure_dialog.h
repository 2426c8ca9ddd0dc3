#pragma once

// The dialog that tells the user why the program ends: nobody reads the error stream of a
// program started from the desktop's menu.

#include <string_view>

namespace orvalune::platform {

// A modal GtkMessageDialog titled "Error" that names the product and gives `line`, the one
// line the failure is written to stderr with, over the shell's window when one is still
// open; returns once the user has closed it. Called after the shell's loop has ended (or
// before it began), never inside a GTK or WebKitGTK signal handler. Returns at once where
// no display can be opened: the line on stderr is then all there is.
void showFailureDialog(std::string_view productName, std::string_view line);

}  // namespace orvalune::platform
