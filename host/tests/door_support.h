#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin_commands.h"
#include "commands.h"

namespace orvalune::testing {

// The two threads as queues the test runs when it chooses, so that what runs where and in
// which order is seen, not raced.
class ManualScheduler : public CommandScheduler {
 public:
  void runOnWorker(std::function<void()> work) override { worker.push_back(std::move(work)); }
  void runOnUi(std::function<void()> work) override { ui.push_back(std::move(work)); }
  void runWorker();
  void drain();  // until both queues are empty

  std::deque<std::function<void()>> worker, ui;
};

// Dialogs that answer what the test prepared, and remember what they were asked.
class PreparedDialogs : public FileDialogs {
 public:
  void chooseFileToSave(std::string_view suggestedName, Chosen chosen) override;
  void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) override;

  std::optional<std::filesystem::path> answer;
  std::vector<std::string> asked;  // the suggested name, or the patterns joined by spaces
};

struct EchoArgs {
  std::string text;
  std::int64_t count = 0;
  bool flag = false;
  std::vector<std::string> tags;
};

struct ParsedAnswer {
  std::int64_t id = -1;
  bool ok = false;
  std::string code, message;
};
ParsedAnswer parseAnswer(const std::string& text);

// A door over test commands (or the given ones), with its scheduler and dialogs:
//   test.echo   { text ≤8 bytes, count 0…10, flag, tags ≤2 of ≤4 lowercase bytes } -> the same
//   test.ui     {} on the UI thread -> null
//   test.twice  {} answers twice -> null
//   test.throws {} throws
struct DoorRig {
  explicit DoorRig(DoorLimits limits = {});
  DoorRig(std::vector<Command> list, DoorLimits limits = {});
  DoorRig(const DoorRig&) = delete;
  DoorRig& operator=(const DoorRig&) = delete;

  CommandDoor::Answer answerInto() {
    return [this](std::string text) { answers.push_back(std::move(text)); };
  }

  ManualScheduler scheduler;
  PreparedDialogs dialogs;
  std::vector<Command> commands;
  int echoRuns = 0, uiRuns = 0;
  EchoArgs lastEcho;
  std::optional<std::string> nextEchoText;
  std::vector<std::string> answers;
  CommandDoor door;
};

}  // namespace orvalune::testing
