#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands.h"

namespace orvalune {

// The system's file dialogs, which each platform shows its own way. Both are called on the
// UI thread, never inside an engine's callback, and call `chosen` once on the UI thread
// with the file the user picked, or nothing when the user cancelled.
class FileDialogs {
 public:
  using Chosen = std::function<void(std::optional<std::filesystem::path> file)>;
  virtual ~FileDialogs() = default;
  virtual void chooseFileToSave(std::string_view suggestedName, Chosen chosen) = 0;
  // `patterns` are "*.<extension>" names the dialog offers, all of them when empty.
  virtual void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) = 0;
};

// The largest text file.open reads and file.saveAs writes.
constexpr std::size_t kLargestTextFile = std::size_t{4} << 20;

struct AppInfo {
  std::string name, version, identifier;
};
struct SaveAsArgs {
  std::string suggestedName, text;
};
struct SavedFile {
  std::string name;
};
struct OpenArgs {
  std::vector<std::string> filters;
};
struct OpenedFile {
  std::string name, text;
};

// The built-in commands, each off until a product puts it in its list:
//   app.info     {}                       -> { name, version, identifier }
//   file.saveAs  { suggestedName, text }  -> { name } of the file written, or null
//   file.open    { filters }              -> { name, text } of the file read, or null
// The page never names a path: the user picks the file in the system's dialog, and the
// page hears back only its name.
Command appInfoCommand();
Command fileSaveAsCommand();
Command fileOpenCommand();

// The built-in events, each sent only when a product lists it:
//   app.secondLaunch  {}  the program was started again while running: the later launch
//                         handed itself over and brought this window forward. It carries
//                         nothing of that launch (no argument, no path), so a page cannot
//                         be steered by whoever starts the program.
EventDeclaration appSecondLaunchEvent();
// What the page of a product hears on a later launch; nothing when the product does not
// list app.secondLaunch.
std::optional<std::string> secondLaunchMessage(const ProductCommands& commands);

// A name the save dialog may suggest: one file name, no folder, nothing hidden.
bool isPlainFileName(std::string_view name);
// "*.txt": the only kind of filter the open dialog takes from the page.
bool isExtensionPattern(std::string_view pattern);

}  // namespace orvalune
