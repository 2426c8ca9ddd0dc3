#pragma once

// What the portable host needs from the platform it runs on. Each platform implements it in
// its own folder under platform/ (gtk/, win32/); nothing here names a toolkit or a system
// header, so lib.cpp and the serving core compile unchanged for every platform.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "lib.h"

namespace orvalune::platform {

// Why the platform could not go on, in the words of the line the program ends with. Every
// function of a platform that can fail says so with one: `std::optional<ShellFailure>`
// where it makes nothing, `std::variant<T, ShellFailure>` where it makes a T.
struct ShellFailure {
  enum class Stage {
    // Before or around the windows rather than in one: the toolkit, its display and its
    // loop, the web view's folders, a thread, a web process that ended while running.
    // GTK opens its display before any window, so on Linux "no display" is this stage.
    Running,
    // Making one window of the configuration: the window, its icons, its web view and
    // the web view's runtime. Win32 has no display of its own to open: without a desktop
    // it is the window that cannot be made, so on Windows "no display" is this stage.
    WindowSetup,
  };
  Stage stage;
  std::string description;
  bool shown = false;  // the platform has already told the user, in words of its own
};

// The origin the web view loads the application from, and the one every answer of the
// serving core names. It differs per platform because each web view accepts a different
// kind of address for content it does not fetch from the network.
std::string_view appOrigin();

// Runs `job` on a new thread named `name` whose stack is `stackSize` bytes, and waits for it
// to end. Returns the failure, in the system's words, when the thread cannot be started
// (then `job` has not run). `job` must not throw.
std::optional<ShellFailure> runOnNewThread(std::string_view name, std::size_t stackSize,
                                           const std::function<void()>& job);

// The folder where the web view keeps the data of the application named by `identifier`
// (its local storage among it), inside the user's own data folder; nothing when that
// folder cannot be determined.
std::optional<std::filesystem::path> webViewDataFolder(std::string_view identifier);

// Creates the configured windows with their web views, serves the application's origin
// from `context`, and runs the event loop on the calling thread until the last window
// closes. Returns the loop's exit code, or why the shell could not start or keep running.
std::variant<int, ShellFailure> runShell(const HostContext& context);

// Shows the user `line`, the one line a failure ends the program with, in a modal dialog
// titled "Error" that names the product, over the shell's window when one is still open;
// returns once the user has closed it. Called after the shell's loop has ended (or before
// it began), never inside a toolkit's or runtime's handler: nobody reads the error stream
// of a program started from a menu. Returns at once where nothing can be shown (no
// display): the line on stderr is then all there is.
void showFailureDialog(std::string_view productName, std::string_view line);

}  // namespace orvalune::platform
