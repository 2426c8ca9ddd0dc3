// A 512 KiB text through file.saveAs as the door runs it, without the dialog (which answers
// a prepared file at once), against writing the same text with std::ofstream: what the
// door's checks, the JSON and the atomic write (a file beside, flushed to the disk, renamed)
// add to saving a file. Two of its parts alone, to say where the time goes: the JSON
// library's parse of the same message, and the atomic write of the same text.
// bench/run.mjs puts the ratios in the `make bench` table.

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "builtin_commands.h"
#include "commands.h"
#include "config.h"
#include "text_file.h"

namespace {

namespace fs = std::filesystem;
using namespace orvalune;

// Runs everything at once: the benchmark measures the work, not a queue.
class InlineScheduler : public CommandScheduler {
 public:
  void runOnWorker(std::function<void()> work) override { work(); }
  void runOnUi(std::function<void()> work) override { work(); }
};

class PreparedFile : public FileDialogs {
 public:
  explicit PreparedFile(fs::path file) : file_(std::move(file)) {}
  void chooseFileToSave(std::string_view, Chosen chosen) override { chosen(file_); }
  void chooseFileToOpen(std::span<const std::string>, Chosen chosen) override { chosen(file_); }

 private:
  fs::path file_;
};

constexpr std::size_t kTextBytes = std::size_t{512} << 10;

// Printable ASCII in lines, as a list would be.
std::string listText() {
  std::string text;
  text.reserve(kTextBytes);
  while (text.size() < kTextBytes)
    text += "item of the list, number " + std::to_string(text.size()) + "\n";
  text.resize(kTextBytes);
  return text;
}

fs::path benchFile(const char* name) {
  return fs::temp_directory_path() / (std::string("orvalune-bench-") + name + ".txt");
}

// The message the page sends: its JSON writes each line break as \n.
std::string saveAsMessage() {
  std::string escaped;
  for (const char c : listText()) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
  return R"({"v":1,"id":1,"cmd":"file.saveAs","args":{"suggestedName":"a.txt","text":")" + escaped +
         R"("}})";
}

void saveAsThroughTheDoor(benchmark::State& state) {
  const auto file = benchFile("save-as");
  InlineScheduler scheduler;
  PreparedFile dialogs(file);
  const Command commands[] = {fileSaveAsCommand()};
  CommandDoor door(commands, "orvalune://localhost", {hostConfig(), dialogs, scheduler});
  const auto message = saveAsMessage();
  for (auto _ : state) {
    std::string answer;
    door.receive("orvalune://localhost/", message,
                 [&](std::string text) { answer = std::move(text); });
    if (answer.find(R"("ok":true)") == std::string::npos) {
      state.SkipWithError(("not saved: " + answer.substr(0, 200)).c_str());
    }
  }
  std::error_code ignored;
  fs::remove(file, ignored);
}

void parseTheMessage(benchmark::State& state) {
  const auto message = saveAsMessage();
  boost::json::parse_options options;
  options.max_depth = DoorLimits{}.depth;
  for (auto _ : state) {
    boost::json::error_code error;
    auto parsed = boost::json::parse(message, error, {}, options);
    if (error) state.SkipWithError("not parsed");
    benchmark::DoNotOptimize(parsed);
  }
}

void writeAtomically(benchmark::State& state) {
  const auto file = benchFile("atomic");
  const auto text = listText();
  for (auto _ : state) {
    if (!writeTextAtomically(file, text)) state.SkipWithError("not written");
  }
  std::error_code ignored;
  fs::remove(file, ignored);
}

void writeWithOfstream(benchmark::State& state) {
  const auto file = benchFile("ofstream");
  const auto text = listText();
  for (auto _ : state) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) state.SkipWithError("not written");
  }
  std::error_code ignored;
  fs::remove(file, ignored);
}

}  // namespace

BENCHMARK(saveAsThroughTheDoor)->Name("commands saveAs 512KiB")->Unit(benchmark::kMicrosecond);
BENCHMARK(parseTheMessage)->Name("commands parse 512KiB")->Unit(benchmark::kMicrosecond);
BENCHMARK(writeAtomically)->Name("commands atomic write 512KiB")->Unit(benchmark::kMicrosecond);
BENCHMARK(writeWithOfstream)->Name("commands ofstream 512KiB")->Unit(benchmark::kMicrosecond);
