/*
 * Support code that lets a test drive a command door step by step on one thread. Work handed to
 * the scheduler waits in a queue until the test calls runWorker or drain, the dialogs reply at
 * once with a prepared path, and the test commands record their runs in the rig that owns them.
 * Answers arrive as JSON text, which parseAnswer turns into plain fields to compare.
 */
#include "door_support.h"

#include <boost/json/parse.hpp>
#include <stdexcept>

#include "config.h"

namespace orvalune::testing {

void ManualScheduler::runWorker() {
  while (!worker.empty()) {
    // Taken off the queue before it runs, so work that queues more work, or runs the queue again
    // itself, never meets its own entry.
    auto work = std::move(worker.front());
    worker.pop_front();
    work();
  }
}

// Empties the worker queue before each single UI item. With a on the worker queue and u1, u2 on
// the UI queue, where u1 queues w for the worker, the order is a, u1, w, u2.
void ManualScheduler::drain() {
  while (!worker.empty() || !ui.empty()) {
    runWorker();
    if (ui.empty()) continue;
    auto work = std::move(ui.front());
    ui.pop_front();
    work();
  }
}

void PreparedDialogs::chooseFileToSave(std::string_view suggestedName, Chosen chosen) {
  asked.emplace_back(suggestedName);
  chosen(answer);
}

void PreparedDialogs::chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) {
  std::string joined;
  for (const auto& pattern : patterns) joined += (joined.empty() ? "" : " ") + pattern;
  asked.push_back(joined);
  chosen(answer);
}

// Malformed text does not throw: it parses to null, and the defaults remain (id -1, ok false,
// empty strings). A member of the wrong kind likewise keeps its default.
ParsedAnswer parseAnswer(const std::string& text) {
  boost::json::error_code error;
  const auto answer = boost::json::parse(text, error);
  ParsedAnswer parsed;
  const auto* object = answer.if_object();
  if (!object) return parsed;
  if (const auto* id = object->if_contains("id"); id && id->is_int64()) parsed.id = id->get_int64();
  if (const auto* ok = object->if_contains("ok"); ok && ok->is_bool()) parsed.ok = ok->get_bool();
  const auto* failure = object->if_contains("error");
  if (failure && failure->is_object()) {
    const auto stringAt = [&](std::string_view key) -> std::string {
      const auto* value = failure->get_object().if_contains(key);
      if (!value || !value->is_string()) return "";
      return std::string(value->get_string());
    };
    parsed.code = stringAt("code");
    parsed.message = stringAt("message");
  }
  return parsed;
}

namespace {

bool lowercase(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 'a' && c <= 'z'; });
}

struct NoArgs {};

// Runs while the rig is still being constructed, so the handlers may only store the reference now
// and use it later.
std::vector<Command> testCommands(DoorRig& rig) {
  std::vector<FieldDeclaration> echoFields{
      field("text", &EchoArgs::text, {.maxLength = 8}),
      field("count", &EchoArgs::count, {.min = 0, .max = 10}), field("flag", &EchoArgs::flag),
      field("tags", &EchoArgs::tags, {.maxLength = 2, .maxEntryLength = 4, .accepts = lowercase})};
  std::vector<Command> list;
  list.push_back(declareCommand<EchoArgs, EchoArgs>(
      "test.echo", CommandThread::Worker, echoFields, echoFields,
      [&rig](EchoArgs args, CommandServices&, const Reply<EchoArgs>& reply) {
        ++rig.echoRuns;
        rig.lastEcho = args;
        // Changes the reply alone; lastEcho keeps the text as it was received.
        if (rig.nextEchoText) args.text = *rig.nextEchoText;
        reply(args);
      }));
  list.push_back(declareCommand<NoArgs, std::optional<NoArgs>>(
      "test.ui", CommandThread::Ui, {}, {},
      [&rig](NoArgs, CommandServices&, const Reply<std::optional<NoArgs>>& reply) {
        ++rig.uiRuns;
        reply(std::nullopt);
      }));
  list.push_back(declareCommand<NoArgs, std::optional<NoArgs>>(
      "test.twice", CommandThread::Worker, {}, {},
      [](NoArgs, CommandServices&, const Reply<std::optional<NoArgs>>& reply) {
        reply(std::nullopt);
        reply(CommandFailure{ErrorCode::Failed, "second"});
      }));
  list.push_back(declareCommand<NoArgs, std::optional<NoArgs>>(
      "test.throws", CommandThread::Worker, {}, {},
      [](NoArgs, CommandServices&, const Reply<std::optional<NoArgs>>&) {
        throw std::runtime_error("secret /home/user/file");
      }));
  return list;
}

}  // namespace

DoorRig::DoorRig(DoorLimits limits)
    : commands(testCommands(*this)),
      door(commands, "orvalune://localhost", {hostConfig(), dialogs, scheduler}, limits) {}

// The door must be given the member, since list has already been moved from.
DoorRig::DoorRig(std::vector<Command> list, DoorLimits limits)
    : commands(std::move(list)),
      door(commands, "orvalune://localhost", {hostConfig(), dialogs, scheduler}, limits) {}

}  // namespace orvalune::testing
