/*
 * Checks the door between the page and the commands: which messages it refuses, on which queue a
 * handler runs, and that a call gets at most one answer. A DoorRig holds the door, recorded
 * answers and a scheduler whose worker and UI queues stand still until a test runs them, so the
 * state between two steps can be examined without real threads. The usual path is receive, the
 * handler in its queue, then the answer on the UI queue; busy and cancelled answers come without a
 * drain. The refusal table feeds one parameterised test, and the tests after it cover calls in
 * flight, reloads, closing and events.
 */
#include "commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builtin_commands.h"
#include "config.h"
#include "door_support.h"

namespace orvalune {
namespace {

using testing::DoorRig;
using testing::EchoArgs;

// Has a path after the origin, while other tests send the bare root: the door must accept both.
constexpr std::string_view kSender = "orvalune://localhost/index.html";

// A message as the page's client writes it.
std::string call(std::int64_t id, std::string_view name, std::string_view args) {
  // The name and arguments are pasted in unchecked, which lets the table below build broken
  // messages, such as invalid UTF-8 or arguments that are not an object.
  return R"({"v":1,"id":)" + std::to_string(id) + R"(,"cmd":")" + std::string(name) +
         R"(","args":)" + std::string(args) + "}";
}

// nested(2) is "[[]]". Inside a call the envelope and the arguments object are two levels already,
// so nested(14) reaches 16, the limit the refusal test sets, and nested(15) reaches 17.
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// Valid for test.echo in each field, so a row using it is refused for its sender, id or command
// name and not for its arguments.
const std::string kGoodArgs = R"({"text":"hi","count":3,"flag":true,"tags":["ab"]})";

// The sender and text are owned strings because many rows build them from temporaries; the views
// point at literals.
struct RefusalCase {
  std::string_view what;
  std::string sender;
  std::string text;
  std::optional<std::string_view> code;  // nothing: no answer at all
};

// GoogleTest finds this by argument-dependent lookup and names a row by its description, rather
// than dumping its fields, some of which exceed a mebibyte.
void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.what; }

class DoorRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Whatever the door refuses, the handler never runs, and what answers there is carries the
// message's own id and one of the closed list's codes.
TEST_P(DoorRefusalTest, RefusesBeforeTheHandlerRuns) {
  const auto& row = GetParam();
  // The limits are fixed here because the rows are built around them: kHuge alone fills
  // messageBytes, and the nesting rows sit on either side of 16.
  DoorRig rig(DoorLimits{.messageBytes = 1 << 20, .depth = 16, .inFlight = 4});
  rig.door.receive(row.sender, row.text, rig.answerInto());
  // Drained even for a refusal, so a handler queued by mistake would run and raise echoRuns.
  rig.scheduler.drain();
  EXPECT_EQ(rig.echoRuns, 0);
  if (!row.code) {
    // The streamed front() is evaluated only when the expectation fails, that is when there is an
    // answer, so an empty vector is not read. Rows with a repeated key end here even if an id
    // could be picked out: which of two values counts is ambiguous, so the whole message goes
    // unanswered.
    EXPECT_TRUE(rig.answers.empty()) << rig.answers.front();
    return;
  }
  ASSERT_EQ(rig.answers.size(), 1U);
  const auto answer = testing::parseAnswer(rig.answers.front());
  // Rows that expect an answer all carry id 7. Those with a missing, negative, fractional, textual
  // or too large id expect none, since the page could not match it to a call.
  EXPECT_EQ(answer.id, 7);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.code, *row.code) << rig.answers.front();
  // A slash is taken as the sign of a path, so the door's refusal texts may not contain one for
  // any purpose.
  EXPECT_EQ(answer.message.find('/'), std::string::npos) << "no path in a message";
}

// 1048576 spaces, exactly the messageBytes of the refusal test, so any envelope around them goes
// over the limit. Spaces are also valid JSON padding, which leaves the size as the reason for
// refusal.
const std::string kHuge(std::size_t{1} << 20, ' ');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Messages, DoorRefusalTest,
    ::testing::Values(
        // the sender: only the application origin, and nothing is said to anyone else
        RefusalCase{"another origin", "https://example.com/", call(7, "test.echo", kGoodArgs), std::nullopt},
        RefusalCase{"a look-alike host", "orvalune://localhost.example/", call(7, "test.echo", kGoodArgs), std::nullopt},
        RefusalCase{"a frame's blank document", "about:blank", call(7, "test.echo", kGoodArgs), std::nullopt},
        RefusalCase{"no sender", "", call(7, "test.echo", kGoodArgs), std::nullopt},
        // the size, before any parsing; the id read from the client's own start only
        RefusalCase{"over the size limit", std::string(kSender), call(7, "test.echo", R"({"text":")" + kHuge + R"("})"), "too_large"},
        RefusalCase{"over the size limit, not the client's start", std::string(kSender), R"({"id":7,"v":1,"x":")" + kHuge + "\"}", std::nullopt},
        RefusalCase{"over the size limit, not even JSON", std::string(kSender), kHuge + kHuge, std::nullopt},
        // what cannot be read as one envelope
        RefusalCase{"not JSON", std::string(kSender), R"({"v":1,"id":7,"cmd":)", "bad_request"},
        RefusalCase{"invalid UTF-8", std::string(kSender), call(7, "test.echo", "{\"text\":\"\xff\"}"), "bad_request"},
        RefusalCase{"nested too deeply", std::string(kSender), call(7, "test.echo", R"({"text":)" + nested(16) + "}"), "bad_request"},
        // 16 levels with the envelope and the arguments are read, and only then refused by the argument's type; one more is not read
        RefusalCase{"nested to the depth limit", std::string(kSender), call(7, "test.echo", R"({"text":)" + nested(14) + R"(,"count":1,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"nested one past the depth limit", std::string(kSender), call(7, "test.echo", R"({"text":)" + nested(15) + R"(,"count":1,"flag":true,"tags":[]})"), "bad_request"},
        RefusalCase{"a key given twice", std::string(kSender), R"({"v":1,"id":7,"cmd":"test.echo","args":{},"id":8})", std::nullopt},
        RefusalCase{"an argument given twice", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true,"tags":[],"text":"ho"})"), std::nullopt},
        RefusalCase{"an argument given twice, once escaped", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true,"tags":[],"te\u0078t":"ho"})"), std::nullopt},
        RefusalCase{"the same key in two objects is no repeat", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true,"tags":[],"v":1})"), "bad_arguments"},
        RefusalCase{"no id", std::string(kSender), R"({"v":1,"cmd":"test.echo","args":{}})", std::nullopt},
        RefusalCase{"a negative id", std::string(kSender), call(-7, "test.echo", kGoodArgs), std::nullopt},
        RefusalCase{"a fractional id", std::string(kSender), R"({"v":1,"id":7.5,"cmd":"test.echo","args":{}})", std::nullopt},
        RefusalCase{"an id past 2^53", std::string(kSender), call(9007199254740992, "test.echo", kGoodArgs), std::nullopt},
        RefusalCase{"an id as text", std::string(kSender), R"({"v":1,"id":"7","cmd":"test.echo","args":{}})", std::nullopt},
        RefusalCase{"an array", std::string(kSender), "[7]", std::nullopt},
        // the envelope's exact keys and version
        RefusalCase{"another version", std::string(kSender), R"({"v":2,"id":7,"cmd":"test.echo","args":{}})", "bad_request"},
        RefusalCase{"an extra key", std::string(kSender), R"({"v":1,"id":7,"cmd":"test.echo","args":{},"x":1})", "bad_request"},
        RefusalCase{"no arguments", std::string(kSender), R"({"v":1,"id":7,"cmd":"test.echo","x":{}})", "bad_request"},
        RefusalCase{"a name that is not text", std::string(kSender), R"({"v":1,"id":7,"cmd":["test.echo"],"args":{}})", "bad_request"},
        // the command
        RefusalCase{"an unknown command", std::string(kSender), call(7, "test.unknown", kGoodArgs), "unknown_command"},
        RefusalCase{"a prototype's name", std::string(kSender), call(7, "__proto__", kGoodArgs), "unknown_command"},
        RefusalCase{"a name differing in case", std::string(kSender), call(7, "Test.Echo", kGoodArgs), "unknown_command"},
        // each argument: exact keys, type, length, range
        RefusalCase{"arguments not an object", std::string(kSender), call(7, "test.echo", "[]"), "bad_arguments"},
        RefusalCase{"an unknown argument", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true,"tags":[],"more":1})"), "bad_arguments"},
        RefusalCase{"__proto__ is just a name", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true,"tags":[],"__proto__":{}})"), "bad_arguments"},
        RefusalCase{"a missing argument", std::string(kSender), call(7, "test.echo", R"({"text":"hi","count":3,"flag":true})"), "bad_arguments"},
        RefusalCase{"a number for text", std::string(kSender), call(7, "test.echo", R"({"text":5,"count":3,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"text over its length", std::string(kSender), call(7, "test.echo", R"({"text":"123456789","count":3,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"a whole number above its range", std::string(kSender), call(7, "test.echo", R"({"text":"","count":11,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"a whole number below its range", std::string(kSender), call(7, "test.echo", R"({"text":"","count":-1,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"a fraction for a whole number", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1.5,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"a huge unsigned number", std::string(kSender), call(7, "test.echo", R"({"text":"","count":18446744073709551615,"flag":true,"tags":[]})"), "bad_arguments"},
        RefusalCase{"a number for a boolean", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":1,"tags":[]})"), "bad_arguments"},
        RefusalCase{"null for a list", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":false,"tags":null})"), "bad_arguments"},
        RefusalCase{"a list too long", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":false,"tags":["a","b","c"]})"), "bad_arguments"},
        RefusalCase{"a list entry not text", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":false,"tags":[1]})"), "bad_arguments"},
        RefusalCase{"a list entry too long", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":false,"tags":["abcde"]})"), "bad_arguments"},
        RefusalCase{"a list entry its test refuses", std::string(kSender), call(7, "test.echo", R"({"text":"","count":1,"flag":false,"tags":["AB"]})"), "bad_arguments"}));
// clang-format on

TEST(DoorTest, CountsRefusedSendersAndNeverAnswersThem) {
  DoorRig rig;
  rig.door.receive("https://example.com/", call(1, "test.echo", kGoodArgs), rig.answerInto());
  // The right origin this time, but without a readable id there is no call to answer; it counts as
  // unanswerable, not as a refused sender.
  rig.door.receive("orvalune://localhost/", "not json", rig.answerInto());
  rig.scheduler.drain();
  EXPECT_TRUE(rig.answers.empty());
  EXPECT_EQ(rig.door.counts().refusedSenders, 1U);
  EXPECT_EQ(rig.door.counts().unanswerable, 1U);
}

TEST(DoorTest, RunsTheHandlerOnAWorkerWithTypedArgumentsAndAnswersOnTheUiThread) {
  DoorRig rig;
  // The keys come in another order than the fields are declared, and the answer below is in
  // declared order, so arguments are matched by name. A count of 10 is accepted where the table
  // refuses 11.
  rig.door.receive(
      kSender, call(41, "test.echo", R"({"flag":true,"tags":["ab","c"],"count":10,"text":"olá"})"),
      rig.answerInto());
  EXPECT_EQ(rig.scheduler.worker.size(), 1U);
  EXPECT_TRUE(rig.scheduler.ui.empty()) << "nothing runs inside the message's callback";
  // Runs the worker queue alone, which leaves a gap to see that the handler has finished while its
  // answer still waits for the UI queue.
  rig.scheduler.runWorker();
  ASSERT_EQ(rig.echoRuns, 1);
  EXPECT_EQ(rig.lastEcho.text, "olá");
  EXPECT_EQ(rig.lastEcho.count, 10);
  EXPECT_TRUE(rig.lastEcho.flag);
  EXPECT_EQ(rig.lastEcho.tags, (std::vector<std::string>{"ab", "c"}));
  EXPECT_TRUE(rig.answers.empty()) << "the answer waits for the UI thread";
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(
      rig.answers.front(),
      R"({"id":41,"ok":true,"value":{"text":"olá","count":10,"flag":true,"tags":["ab","c"]}})");
}

TEST(DoorTest, RunsAUiThreadCommandOnTheUiThreadAfterTheCallbackReturned) {
  DoorRig rig;
  rig.door.receive(kSender, call(3, "test.ui", "{}"), rig.answerInto());
  // Although receive is called on the UI side, the handler must not run inside it; it waits in the
  // UI queue, and the worker queue stays empty.
  EXPECT_EQ(rig.uiRuns, 0);
  EXPECT_TRUE(rig.scheduler.worker.empty());
  rig.scheduler.drain();
  EXPECT_EQ(rig.uiRuns, 1);
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(rig.answers.front(), R"({"id":3,"ok":true,"value":null})");
}

TEST(DoorTest, AnswersBusyPastTheCallsInFlightAndTakesCallsAgainOnceTheyFinish) {
  DoorRig rig(DoorLimits{.inFlight = 3});
  // Nothing is drained in the loop, so calls 1 to 3 stay in flight and fill the limit of 3. Call 4
  // is turned away at once, which is why one answer exists before any handler has run.
  for (int id = 1; id <= 4; ++id) {
    rig.door.receive(kSender, call(id, "test.echo", kGoodArgs), rig.answerInto());
  }
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(testing::parseAnswer(rig.answers.front()).id, 4);
  EXPECT_EQ(testing::parseAnswer(rig.answers.front()).code, "busy");
  rig.scheduler.drain();
  // The three held calls plus the busy answer. Finished calls must give their places back, or call
  // 5 below would be refused as well.
  EXPECT_EQ(rig.answers.size(), 4U);
  EXPECT_EQ(rig.door.inFlight(), 0U);
  rig.door.receive(kSender, call(5, "test.echo", kGoodArgs), rig.answerInto());
  rig.scheduler.drain();
  EXPECT_TRUE(testing::parseAnswer(rig.answers.back()).ok);
}

TEST(DoorTest, DropsTheOldPagesAnswersAfterAReloadAndServesTheNewPage) {
  DoorRig rig;
  std::vector<std::string> oldPage;
  // Both pages use id 1, as a reloaded page starts counting afresh. Answers must therefore be tied
  // to the page that asked; matched by id alone, the old result could settle the new page's call.
  rig.door.receive(kSender, call(1, "test.echo", kGoodArgs),
                   [&](std::string text) { oldPage.push_back(std::move(text)); });
  rig.door.pageChanged();
  // The old page's calls free their places at once, without waiting for handlers that are still
  // queued.
  EXPECT_EQ(rig.door.inFlight(), 0U);
  rig.door.receive(kSender, call(1, "test.echo", kGoodArgs), rig.answerInto());
  rig.scheduler.drain();
  EXPECT_TRUE(oldPage.empty());
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_TRUE(testing::parseAnswer(rig.answers.front()).ok);
  // The old handler's late answer is counted as dropped, so it is accounted for and not just
  // missing.
  EXPECT_EQ(rig.door.counts().dropped, 1U);
}

TEST(DoorTest, CancelsWhatIsInFlightWhenTheWindowCloses) {
  DoorRig rig;
  rig.door.receive(kSender, call(9, "test.echo", kGoodArgs), rig.answerInto());
  // Answers before the scheduler runs again: the waiting call gets its cancelled answer right
  // away, and the queued handler's own reply must then find the call already settled.
  rig.door.cancelAll();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_EQ(testing::parseAnswer(rig.answers.front()).code, "cancelled");
  rig.scheduler.drain();
  EXPECT_EQ(rig.answers.size(), 1U) << "the handler's late answer goes nowhere";
}

TEST(DoorTest, AnswersEachCallOnceWhateverTheHandlerDoes) {
  DoorRig rig;
  rig.door.receive(kSender, call(1, "test.twice", "{}"), rig.answerInto());
  rig.door.receive(kSender, call(2, "test.throws", "{}"), rig.answerInto());
  rig.scheduler.drain();
  // Two calls, two answers: a second reply to call 1 would make three, and an exception swallowed
  // without an answer would leave one.
  ASSERT_EQ(rig.answers.size(), 2U);
  EXPECT_EQ(rig.answers[0], R"({"id":1,"ok":true,"value":null})");
  const auto thrown = testing::parseAnswer(rig.answers[1]);
  EXPECT_EQ(thrown.id, 2);
  EXPECT_EQ(thrown.code, "failed");
  EXPECT_EQ(thrown.message.find("secret"), std::string::npos) << "no exception text to the page";
}

TEST(DoorTest, WritesTextThatIsNotUtf8AsReplacementCharacters) {
  DoorRig rig;
  // The literal is split because b is a hex digit: written as one, "\xffb" would be read as a
  // single escape too large for a char. The byte FF cannot occur in UTF-8, so the answer must
  // carry EF BF BD in its place and keep the letters on both sides.
  rig.nextEchoText =
      "a\xff"
      "b";
  rig.door.receive(kSender, call(1, "test.echo", kGoodArgs), rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_NE(rig.answers.front().find("a\xEF\xBF\xBD"
                                     "b"),
            std::string::npos)
      << rig.answers.front();
}

TEST(DoorTest, BuildsEventsAsData) {
  // The declaration ties the JSON key to the struct member; the event needs only the key, as the
  // value is passed beside it.
  const std::vector<FieldDeclaration> fields{field("text", &EchoArgs::text)};
  // The quote must come out escaped so that the text cannot end its JSON string early, while
  // "</script>" passes through unchanged. The message is data to be parsed, not markup or script.
  EXPECT_EQ(
      eventMessage("app.secondLaunch", fields, std::vector<FieldValue>{std::string("\"</script>")}),
      R"({"event":"app.secondLaunch","value":{"text":"\"</script>"}})");
  // With nullopt the value is null, which differs from the empty object an event with an empty
  // list of values would have.
  EXPECT_EQ(eventMessage("app.ping", {}, std::nullopt), R"({"event":"app.ping","value":null})");
}

}  // namespace
}  // namespace orvalune

namespace orvalune {
namespace {

// A field declared without a length is bounded by the message's size alone: a command whose
// author left the limit out still takes a long text, rather than refusing all but "".
TEST(DoorTest, TakesAnyLengthWithinTheMessageForAFieldWithoutOne) {
  // Serves as both arguments and result, so the handler can move its input straight into the
  // reply.
  struct Text {
    std::string text;
  };
  // field is called without a length here, which is the case under test; the echo command's own
  // text field refuses nine characters.
  std::vector<Command> list{declareCommand<Text, Text>(
      "test.plain", CommandThread::Worker, {field("text", &Text::text)},
      {field("text", &Text::text)},
      [](Text args, CommandServices&, const Reply<Text>& reply) { reply(std::move(args)); })};
  testing::DoorRig rig(std::move(list));
  // The rig keeps its default limits, so the message, slightly over 100000 bytes, has to fit the
  // default message size for the field's missing limit to be what is tested.
  const std::string text(100'000, 'a');
  rig.door.receive(kSender, call(1, "test.plain", R"({"text":")" + text + R"("})"),
                   rig.answerInto());
  rig.scheduler.drain();
  ASSERT_EQ(rig.answers.size(), 1U);
  EXPECT_TRUE(testing::parseAnswer(rig.answers.front()).ok);
}

}  // namespace
}  // namespace orvalune
