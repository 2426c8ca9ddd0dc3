/*
 * Sends the built-in commands' JSON messages through a door as the page would, and calls
 * secondLaunchMessage and writeTextAtomically directly. A command test builds a DoorRig, sets the
 * dialogs' answer when the user is to pick a file, hands over a message and drains the scheduler
 * before it reads the answers. Files live in a TempFolder of the test's own, so its entry count
 * also shows whether a temporary file was left behind.
 */
#include "builtin_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "config.h"
#include "door_support.h"
#include "text_file.h"

namespace orvalune {
namespace {

namespace fs = std::filesystem;
using testing::DoorRig;
using testing::parseAnswer;

constexpr std::string_view kSender = "orvalune://localhost/";

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as "" too,
// so a test expecting "" needs another check that the file exists.
std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Truncates a file already there. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line sees the whole file.
void writeAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of the test's own under TMPDIR, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X's in place with a unique ending, hence a mutable string rather
    // than a literal.
    std::string pattern = (fs::temp_directory_path() / "commands-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  // Counts direct children only, hidden ones included, so a leftover ".lista.txt.….tmp" would
  // show.
  std::size_t entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  fs::path path_;
};

std::vector<Command> builtins() {
  return {appInfoCommand(), fileSaveAsCommand(), fileOpenCommand()};
}

// Both values are pasted in unescaped: the caller writes JSON escapes itself, and a bare quote
// would break the message.
std::string saveAs(std::string_view name, std::string_view text) {
  return R"({"v":1,"id":5,"cmd":"file.saveAs","args":{"suggestedName":")" + std::string(name) +
         R"(","text":")" + std::string(text) + R"("}})";
}

std::string open(std::string_view filters) {
  return R"({"v":1,"id":6,"cmd":"file.open","args":{"filters":)" + std::string(filters) + "}}";
}

TEST(AppInfoTest, AnswersTheProductsIdentity) {
  DoorRig rig(builtins());
  rig.door.receive(kSender, R"({"v":1,"id":1,"cmd":"app.info","args":{}})", rig.answerInto());
  // Checked before drain, while the call is still queued; afterwards nothing would show which
  // thread it was meant for.
  EXPECT_EQ(rig.scheduler.worker.size(), 1U) << "a query on a worker";
  rig.scheduler.drain();
  const auto& config = hostConfig();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(rig.answers.front(), R"({"id":1,"ok":true,"value":{"name":")" +
                                     std::string(config.productName) + R"(","version":")" +
                                     std::string(config.version) + R"(","identifier":")" +
                                     std::string(config.identifier) + R"("}})");
}

// The old text is 37 bytes and the new one 14, so writing over it without truncating would leave a
// tail that the byte comparison catches.
TEST(FileSaveAsTest, WritesTheTextToTheChosenFileByteForByte) {
  TempFolder folder;
  DoorRig rig(builtins());
  rig.dialogs.answer = folder.path() / "lista.txt";
  writeAll(*rig.dialogs.answer, "the old list, longer than the new one");
  rig.door.receive(kSender, saveAs("Minha lista.txt", R"(caf\u00e9\n\u2014 \ud83d\ude00)"),
                   rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(rig.answers.front(), R"({"id":5,"ok":true,"value":{"name":"lista.txt"}})");
  EXPECT_EQ(rig.dialogs.asked, (std::vector<std::string>{"Minha lista.txt"}));
  EXPECT_EQ(readAll(*rig.dialogs.answer), "caf\xC3\xA9\n\xE2\x80\x94 \xF0\x9F\x98\x80");
  EXPECT_EQ(folder.entries(), 1U) << "no temporary file left beside it";
}

TEST(FileSaveAsTest, AnswersNullAndWritesNothingWhenTheUserCancels) {
  TempFolder folder;
  DoorRig rig(builtins());
  // No dialog answer was set, which stands for the user cancelling. That is a success with a null
  // value, not an error code.
  rig.door.receive(kSender, saveAs("lista.txt", "x"), rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(rig.answers.front(), R"({"id":5,"ok":true,"value":null})");
  EXPECT_EQ(folder.entries(), 0U);
}

TEST(FileSaveAsTest, AnswersFailedAndKeepsTheOldFileWhenTheFolderRefusesWriting) {
  TempFolder folder;
  DoorRig rig(builtins());
  // A folder root can write in anyway would prove nothing: a file where the folder should be
  // refuses every user alike.
  writeAll(folder.path() / "not-a-folder", "old");
  // The parent is a regular file, so creating anything below it fails with an error other than
  // EEXIST, and writeTextAtomically gives up at its first attempt.
  rig.dialogs.answer = folder.path() / "not-a-folder" / "lista.txt";
  rig.door.receive(kSender, saveAs("lista.txt", "new"), rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  const auto answer = parseAnswer(rig.answers.front());
  EXPECT_EQ(answer.code, "failed");
  // The page learns that the save failed, but not where on the disk the user's folder is.
  EXPECT_EQ(answer.message.find(folder.path().string()), std::string::npos);
  EXPECT_EQ(readAll(folder.path() / "not-a-folder"), "old");
}

TEST(FileSaveAsTest, RefusesASuggestedNameThatIsNotOneFileNameWithoutShowingTheDialog) {
  // These are JSON source too: "a\\\\b" reaches the command as a\b, and "tab\\there" as "tab", a
  // tab character and "here".
  for (const std::string_view name :
       {"", "../lista.txt", "a/b", "a\\\\b", ".hidden", "C:lista", "tab\\there"}) {
    DoorRig rig(builtins());
    rig.door.receive(kSender, saveAs(name, "x"), rig.answerInto());
    rig.scheduler.drain();
    ASSERT_EQ(rig.answers.size(), 1U) << name;
    EXPECT_EQ(parseAnswer(rig.answers.front()).code, "bad_arguments") << name;
    EXPECT_TRUE(rig.dialogs.asked.empty()) << name;
  }
}

TEST(FileOpenTest, ReadsTheChosenFileAndRefusesWhatIsNotTextOrTooLarge) {
  TempFolder folder;
  struct Row {
    std::string_view what;
    std::string bytes;
    std::string_view code;  // empty: read
  };
  // clang-format off
  const Row rows[] = {
      {"UTF-8 text", "caf\xC3\xA9 \xF0\x9F\x98\x80", ""},
      {"an empty file", "", ""},
      {"exactly at the limit", std::string(kLargestTextFile, 'a'), ""},
      {"one byte over the limit", std::string(kLargestTextFile + 1, 'a'), "too_large"},
      {"Latin-1", "caf\xE9", "not_text"},
      {"a lone surrogate, as CESU writes it", "\xED\xA0\x80", "not_text"},
      {"a truncated sequence at the end", "ok\xE2\x80", "not_text"},
  };
  // clang-format on
  for (const auto& row : rows) {
    // A fresh rig for each row keeps the answers and the asked list down to one call, while the
    // file itself is overwritten from row to row.
    DoorRig rig(builtins());
    rig.dialogs.answer = folder.path() / "lista.txt";
    writeAll(*rig.dialogs.answer, row.bytes);
    rig.door.receive(kSender, open(R"(["*.txt","*.json"])"), rig.answerInto());
    rig.scheduler.drain();
    ASSERT_EQ(rig.answers.size(), 1U) << row.what;
    // The fake dialog records the filters of one call as a single string, joined by spaces.
    EXPECT_EQ(rig.dialogs.asked, (std::vector<std::string>{"*.txt *.json"})) << row.what;
    const auto answer = parseAnswer(rig.answers.front());
    EXPECT_EQ(answer.code, row.code) << row.what;
    // The bytes are pasted into the expected JSON as they are, which works because the short
    // readable rows hold nothing JSON must escape. The row at the limit is left to the code check,
    // so a failure does not print the whole file.
    if (row.code.empty() && row.bytes.size() < 100) {
      EXPECT_EQ(rig.answers.front(),
                R"({"id":6,"ok":true,"value":{"name":"lista.txt","text":")" + row.bytes + R"("}})");
    }
  }
}

TEST(FileOpenTest, AnswersNullWhenTheUserCancelsAndFailedForAFileThatIsGone) {
  TempFolder folder;
  DoorRig rig(builtins());
  rig.door.receive(kSender, open("[]"), rig.answerInto());
  rig.scheduler.drain();
  // The path lies in an existing folder but was never created, so the dialog succeeds and the
  // reading fails.
  rig.dialogs.answer = folder.path() / "gone.txt";
  rig.door.receive(kSender, open("[]"), rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 2U);
  EXPECT_EQ(rig.answers[0], R"({"id":6,"ok":true,"value":null})");
  EXPECT_EQ(parseAnswer(rig.answers[1]).code, "failed");
}

TEST(FileOpenTest, TakesOnlyExtensionPatternsAsFilters) {
  // Patterns that match everything, a path, a space, a plain file name, two patterns in one
  // string, and a string where a list belongs. Each must be refused before the dialog opens.
  for (const std::string_view filters :
       {R"(["*"])", R"(["*.*"])", R"(["/etc/*.txt"])", R"(["*.t xt"])", R"(["lista.txt"])",
        R"(["*.txt;*.exe"])", R"("*.txt")"}) {
    DoorRig rig(builtins());
    rig.door.receive(kSender, open(filters), rig.answerInto());
    rig.scheduler.drain();
    ASSERT_EQ(rig.answers.size(), 1U) << filters;
    EXPECT_EQ(parseAnswer(rig.answers.front()).code, "bad_arguments") << filters;
    EXPECT_TRUE(rig.dialogs.asked.empty()) << filters;
  }
}

// The write of a process that dies half-way (here: the file-size limit stops it) must leave
// the old file as it was, which a write straight into the file cannot.
TEST(SecondLaunchTest, IsAnEmptyValueForAProductThatListsItAndNothingForOneThatDoesNot) {
  const EventDeclaration other{"test.event", {}};
  const EventDeclaration listed[] = {other, appSecondLaunchEvent()};
  const EventDeclaration unlisted[] = {other};
  // listed events | the page's message on a later launch
  const std::vector<std::pair<std::span<const EventDeclaration>, std::optional<std::string>>> cases{
      {listed, R"({"event":"app.secondLaunch","value":{}})"},
      {unlisted, std::nullopt},
      {{}, std::nullopt}};
  // nullopt means that no message is sent at all, unlike the message with an empty object as its
  // value.
  for (const auto& [events, expected] : cases) {
    ProductCommands commands;
    commands.events = events;
    EXPECT_EQ(secondLaunchMessage(commands), expected) << events.size() << " events listed";
  }
}

TEST(WriteTextAtomicallyTest, LeavesTheOldFileWholeWhenTheWriteStopsHalfWay) {
  TempFolder folder;
  const auto target = folder.path() / "lista.txt";
  writeAll(target, "the old list");
  // The fork confines the file-size limit to the child; set here, it would also bind the rest of
  // the test run.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ kills the process. Ignored, it lets write fail with EFBIG, so
    // the clean-up in writeTextAtomically gets to run.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Of 65536 bytes the first write can place 4096; the next one, for the remaining 61440, fails,
    // and the function returns false before any rename.
    const bool written = writeTextAtomically(target, std::string(std::size_t{64} * 1024, 'n'));
    // _Exit runs no destructors or exit handlers, so the child neither removes the parent's
    // TempFolder nor carries on as a second test runner.
    std::_Exit(written ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only after a normal exit; a child killed by a signal must fail
  // here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the write says it failed";
  EXPECT_EQ(readAll(target), "the old list");
  EXPECT_EQ(folder.entries(), 1U) << "the temporary file is removed";
}

TEST(WriteTextAtomicallyTest, ReplacesTheFileAndKeepsNoTemporaryFile) {
  TempFolder folder;
  const auto target = folder.path() / "lista.txt";
  writeAll(target, std::string(1000, 'o'));
  ASSERT_TRUE(writeTextAtomically(target, "novo"));
  EXPECT_EQ(readAll(target), "novo");
  // Empty text takes no write call at all, yet the new file must still be created and renamed into
  // place. The entry count below proves it exists.
  ASSERT_TRUE(writeTextAtomically(folder.path() / "vazio.txt", ""));
  EXPECT_EQ(readAll(folder.path() / "vazio.txt"), "");
  EXPECT_EQ(folder.entries(), 2U);
}

}  // namespace
}  // namespace orvalune
