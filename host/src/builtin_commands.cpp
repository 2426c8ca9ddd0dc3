/*
 * Declares three commands and one event for the command door, and holds the predicates that vet
 * strings coming from the page. The door checks arguments against each command's field list, so a
 * handler starts with values already within limits. Both file commands work in two hops: the
 * dialog opens on the UI thread, then its callback queues the file access on a worker, and the
 * reply is copied through both. A cancelled dialog answers with an empty optional, a failed access
 * with a CommandFailure.
 */
#include "builtin_commands.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "config.h"
#include "text_file.h"

namespace orvalune {
namespace {

// The page hears the name it can show, never the folder the user keeps it in.
std::string displayName(const std::filesystem::path& file) {
  const auto name = file.filename().u8string();
  // The iterator pair converts each char8_t to char, since std::string does not take a u8string
  // directly.
  return {name.begin(), name.end()};
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  // The empty test must come first, because front() on an empty view is undefined. The 255 counts
  // bytes, and the leading-dot rule also refuses "." and "..".
  return !name.empty() && name.size() <= 255 && name.front() != '.' &&
         std::ranges::none_of(name, [](char c) {
           // Where char is signed, UTF-8 bytes from 0x80 up are negative and would compare below
           // 0x20, so a name like "é.txt" would be refused without the cast.
           const auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || c == '/' || c == '\\' || c == ':' || byte == 0x7f;
         });
}

bool isExtensionPattern(std::string_view pattern) {
  // Lengths 3 to 18 leave 1 to 16 characters after "*.". "*.gz" passes, while "*.tar.gz" fails
  // below on its second dot.
  if (!pattern.starts_with("*.") || pattern.size() < 3 || pattern.size() > 18) return false;
  return std::ranges::all_of(pattern.substr(2), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

Command appInfoCommand() {
  struct NoArgs {};
  return declareCommand<NoArgs, AppInfo>(
      "app.info", CommandThread::Worker, {},
      {field("name", &AppInfo::name), field("version", &AppInfo::version),
       field("identifier", &AppInfo::identifier)},
      [](NoArgs, CommandServices& services, const Reply<AppInfo>& reply) {
        const auto& config = services.config;
        reply(AppInfo{std::string(config.productName), std::string(config.version),
                      std::string(config.identifier)});
      });
}

Command fileSaveAsCommand() {
  // The dialog belongs to the UI thread; the write goes to a worker once the user chose.
  return declareCommand<SaveAsArgs, std::optional<SavedFile>>(
      "file.saveAs", CommandThread::Ui,
      {field("suggestedName", &SaveAsArgs::suggestedName,
             {.maxLength = 255, .accepts = isPlainFileName}),
       field("text", &SaveAsArgs::text, {.maxLength = kLargestTextFile})},
      {field("name", &SavedFile::name)},
      [](SaveAsArgs args, CommandServices& services, const Reply<std::optional<SavedFile>>& reply) {
        // The callback may run after this handler has returned, so it keeps the scheduler's
        // address and not the services reference. The scheduler must outlive the open dialog.
        auto* scheduler = &services.scheduler;
        services.dialogs.chooseFileToSave(
            args.suggestedName, [text = std::move(args.text), reply,
                                 scheduler](std::optional<std::filesystem::path> file) mutable {
              if (!file) {
                reply(std::optional<SavedFile>());
                return;
              }
              // The text is moved along, not copied, as it can be up to kLargestTextFile bytes;
              // this is why the callback is mutable and can serve one call only.
              scheduler->runOnWorker([file = std::move(*file), text = std::move(text), reply] {
                if (!writeTextAtomically(file, text)) {
                  reply(CommandFailure{ErrorCode::Failed, "the file could not be written"});
                  return;
                }
                reply(std::optional<SavedFile>(SavedFile{displayName(file)}));
              });
            });
      });
}

Command fileOpenCommand() {
  return declareCommand<OpenArgs, std::optional<OpenedFile>>(
      "file.open", CommandThread::Ui,
      {field("filters", &OpenArgs::filters,
             {.maxLength = 16, .maxEntryLength = 18, .accepts = isExtensionPattern})},
      {field("name", &OpenedFile::name), field("text", &OpenedFile::text)},
      [](OpenArgs args, CommandServices& services, const Reply<std::optional<OpenedFile>>& reply) {
        auto* scheduler = &services.scheduler;
        services.dialogs.chooseFileToOpen(
            args.filters, [reply, scheduler](std::optional<std::filesystem::path> file) mutable {
              if (!file) {
                reply(std::optional<OpenedFile>());
                return;
              }
              scheduler->runOnWorker([file = std::move(*file), reply] {
                auto read = readTextFile(file, kLargestTextFile);
                if (auto* text = std::get_if<std::string>(&read)) {
                  reply(std::optional<OpenedFile>(OpenedFile{displayName(file), std::move(*text)}));
                  return;
                }
                // The text case has returned above, so the variant holds an error here.
                switch (std::get<TextFileError>(read)) {
                  case TextFileError::TooLarge:
                    reply(CommandFailure{ErrorCode::TooLarge, "the file is too large"});
                    break;
                  case TextFileError::NotText:
                    reply(CommandFailure{ErrorCode::NotText, "the file is not UTF-8 text"});
                    break;
                  case TextFileError::Failed:
                    reply(CommandFailure{ErrorCode::Failed, "the file could not be read"});
                    break;
                }
              });
            });
      });
}

EventDeclaration appSecondLaunchEvent() { return {"app.secondLaunch", {}}; }

// The empty but present field list makes the value an object:
// {"event":"app.secondLaunch","value":{}}. An absent list would be written as null.
std::optional<std::string> secondLaunchMessage(const ProductCommands& commands) {
  const EventDeclaration declared = appSecondLaunchEvent();
  for (const auto& event : commands.events) {
    if (event.name == declared.name)
      return eventMessage(declared.name, declared.value, std::vector<FieldValue>{});
  }
  return std::nullopt;
}

}  // namespace orvalune
