// The test host's list of commands: every built-in, and a few that let the window tests
// reach what the built-ins cannot (a call that stays in flight, an event sent to the page).
//   test.echo     { text }  -> { text }, on a worker
//   test.hold     {}        -> null, only once test.release is called
//   test.release  {}        -> { released }: answers every held call first
//   test.emit     { text }  -> null, after sending the page the event "test.event" { text }

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin_commands.h"
#include "product_commands.h"

namespace orvalune {
namespace {

struct Text {
  std::string text;
};
struct Released {
  std::int64_t released = 0;
};
struct NoArgs {};
using Nothing = std::optional<NoArgs>;

// Touched on the UI thread only: both commands that use it declare it.
std::vector<Reply<Nothing>>& held() {
  static std::vector<Reply<Nothing>> replies;
  return replies;
}

std::vector<Command> testCommands() {
  const std::vector<FieldDeclaration> text{field("text", &Text::text, {.maxLength = 2U << 20})};
  std::vector<Command> list{appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()};
  list.push_back(declareCommand<Text, Text>(
      "test.echo", CommandThread::Worker, text, text,
      [](Text args, CommandServices&, const Reply<Text>& reply) { reply(std::move(args)); }));
  list.push_back(declareCommand<NoArgs, Nothing>(
      "test.hold", CommandThread::Ui, {}, {},
      [](NoArgs, CommandServices&, const Reply<Nothing>& reply) { held().push_back(reply); }));
  list.push_back(declareCommand<NoArgs, Released>(
      "test.release", CommandThread::Ui, {}, {field("released", &Released::released)},
      [](NoArgs, CommandServices&, const Reply<Released>& reply) {
        auto replies = std::move(held());
        held().clear();
        for (const auto& waiting : replies) waiting(Nothing());
        reply(Released{static_cast<std::int64_t>(replies.size())});
      }));
  list.push_back(declareCommand<Text, Nothing>(
      "test.emit", CommandThread::Ui, text, {},
      [text](Text args, CommandServices& services, const Reply<Nothing>& reply) {
        services.sendEvent(eventMessage("test.event", text, std::vector<FieldValue>{args.text}));
        reply(Nothing());
      }));
  return list;
}

}  // namespace

ProductCommands productCommands() {
  static const std::vector<Command> commands = testCommands();
  return listCommands(commands);
}

}  // namespace orvalune
