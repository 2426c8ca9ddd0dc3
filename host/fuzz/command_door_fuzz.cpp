// Any bytes, from the application origin or from elsewhere, through the door between the
// page and the host. Whatever the input: nothing is answered to a refused sender; a message
// gets at most one answer, always JSON text with the message's own id; and a handler only
// ever runs for an accepted sender, on arguments within the limits it declared.
//
// The first byte chooses the sender; the rest is the message.

#include <algorithm>
#include <array>
#include <boost/json/parse.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builtin_commands.h"
#include "check.h"
#include "commands.h"
#include "config.h"

namespace orvalune {
namespace {

using fuzz::require;

constexpr std::string_view kOrigin = "orvalune://localhost";
constexpr std::array<std::string_view, 4> kSenders{"orvalune://localhost/index.html",
                                                   "https://example.com/",
                                                   "orvalune://localhost.example/", "about:blank"};

class Queues : public CommandScheduler {
 public:
  void runOnWorker(std::function<void()> work) override { queue.push_back(std::move(work)); }
  void runOnUi(std::function<void()> work) override { queue.push_back(std::move(work)); }
  void drain() {
    while (!queue.empty()) {
      auto work = std::move(queue.front());
      queue.pop_front();
      work();
    }
  }
  std::deque<std::function<void()>> queue;
};

class NoDialogs : public FileDialogs {
 public:
  void chooseFileToSave(std::string_view, Chosen chosen) override { chosen(std::nullopt); }
  void chooseFileToOpen(std::span<const std::string>, Chosen chosen) override {
    chosen(std::nullopt);
  }
};

struct Echo {
  std::string text;
  std::int64_t count = 0;
  std::vector<std::string> tags;
};

bool lowercase(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 'a' && c <= 'z'; });
}

// The id a reader independent of the door sees (the library's own parse, without the
// door's checks): the envelope's, when the text parses as an object; otherwise the digits
// after the client's own start.
std::optional<std::int64_t> idOf(std::string_view text) {
  boost::json::error_code error;
  const auto parsed = boost::json::parse(text, error);
  if (const auto* object = parsed.if_object()) {
    if (const auto* id = object->if_contains("id"); id && id->is_int64()) return id->get_int64();
  }
  constexpr std::string_view kStart = R"({"v":1,"id":)";
  if (!text.starts_with(kStart)) return std::nullopt;
  std::int64_t id = 0;
  for (const char c : text.substr(kStart.size(), 16)) {
    if (c < '0' || c > '9') break;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace
}  // namespace orvalune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalune;
  if (size == 0) return 0;
  const auto sender = kSenders.at(data[0] % kSenders.size());
  const bool accepted = sender.starts_with("orvalune://localhost/");
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  static Queues queues;
  static NoDialogs dialogs;
  static int runs = 0;
  static const std::vector<Command> commands = [] {
    std::vector<FieldDeclaration> fields{
        field("text", &Echo::text, {.maxLength = 8}),
        field("count", &Echo::count, {.min = 0, .max = 10}),
        field("tags", &Echo::tags, {.maxLength = 2, .maxEntryLength = 4, .accepts = lowercase})};
    std::vector<Command> list{appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()};
    list.push_back(declareCommand<Echo, Echo>(
        "test.echo", CommandThread::Worker, fields, fields,
        [](Echo args, CommandServices&, const Reply<Echo>& reply) {
          ++runs;
          const auto input = std::string(args.text);
          require(args.text.size() <= 8, "text within its length", input);
          require(args.count >= 0 && args.count <= 10, "count within its range", input);
          require(args.tags.size() <= 2, "tags within their number", input);
          for (const auto& tag : args.tags) {
            require(tag.size() <= 4 && lowercase(tag), "each tag within its limits", tag);
          }
          reply(args);
        }));
    return list;
  }();
  // Small limits, so that the fuzzer reaches them with short inputs.
  CommandDoor door(commands, std::string(kOrigin), {hostConfig(), dialogs, queues},
                   {.messageBytes = 2048, .depth = 8, .inFlight = 4});

  std::vector<std::string> answers;
  const int runsBefore = runs;
  door.receive(sender, text, [&](std::string answer) { answers.push_back(std::move(answer)); });
  queues.drain();

  if (!accepted) {
    require(answers.empty(), "a refused sender hears nothing", text);
    require(runs == runsBefore, "nothing runs for a refused sender", text);
    return 0;
  }
  require(answers.size() <= 1, "at most one answer per message", text);
  if (answers.empty()) return 0;
  boost::json::error_code error;
  const auto answer = boost::json::parse(answers.front(), error);
  const auto* answered = answer.if_object() ? answer.get_object().if_contains("id") : nullptr;
  require(answered && answered->is_int64(), "an answer is an object with an id", answers.front());
  require(fuzz::isValidUtf8(answers.front()), "an answer is UTF-8", answers.front());
  const auto id = idOf(text);
  require(id.has_value() && answered->get_int64() == *id, "the answer carries the message's own id",
          text);
  return 0;
}
