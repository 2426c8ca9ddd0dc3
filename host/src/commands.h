#pragma once

// The one door between the page and native code. A product lists its commands (name,
// argument fields, result fields, thread, handler); the door checks every message against
// that list before anything runs, so a handler only ever sees arguments of its own type.
// Toolkit-free: each platform hands messages in and carries answers out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace orvalune {

// Closed: the page's client knows exactly these, and a message never says more than the code
// and a short sentence (no path, no exception text, nothing of the machine).
enum class ErrorCode {
  BadRequest,      // not an envelope of this version
  UnknownCommand,  // no command of that name is listed
  BadArguments,    // a missing, unknown or ill-typed argument, or one out of its range
  TooLarge,        // the message, or a file the command reads, is over its limit
  Busy,            // too many calls are in flight
  NotText,         // a file the command reads is not UTF-8 text
  Cancelled,       // the host stopped the call before it finished (the window closed)
  Failed,          // the command ran and did not succeed (the last: describeCommands)
};
std::string_view errorCodeName(ErrorCode code);

struct CommandFailure {
  ErrorCode code;
  std::string message;
};

// What a field may hold. Integers are those a JavaScript number keeps exactly.
enum class FieldType { String, Integer, Boolean, StringList };
using FieldValue = std::variant<std::string, std::int64_t, bool, std::vector<std::string>>;

constexpr std::int64_t kLargestSafeInteger = (std::int64_t{1} << 53) - 1;

// One named field of an argument or result type, with its checks: the length in bytes of a
// string (of each entry of a list, whose own length is in entries), the range of an
// integer, and for strings a test of the text itself. Left out, a length is bounded only
// by the size of the message (DoorLimits), and a range by what a page's number keeps.
struct FieldLimits {
  std::size_t maxLength =
      std::numeric_limits<std::size_t>::max();  // String: bytes; StringList: entries
  std::size_t maxEntryLength =
      std::numeric_limits<std::size_t>::max();  // StringList: bytes of each entry
  std::int64_t min = -kLargestSafeInteger;
  std::int64_t max = kLargestSafeInteger;
  bool (*accepts)(std::string_view) = nullptr;  // String and each StringList entry
};

struct FieldDeclaration {
  std::string_view name;
  FieldType type = FieldType::String;
  FieldLimits limits;
  std::function<void(void* object, FieldValue&& value)> store;
  std::function<FieldValue(const void* object)> load;
};

template <class T>
constexpr FieldType fieldTypeOf() {
  if constexpr (std::is_same_v<T, std::string>) {
    return FieldType::String;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return FieldType::Integer;
  } else if constexpr (std::is_same_v<T, bool>) {
    return FieldType::Boolean;
  } else {
    static_assert(std::is_same_v<T, std::vector<std::string>>, "a field's type");
    return FieldType::StringList;
  }
}

// field("text", &SaveAsArgs::text, {.maxLength = …}): the member and its name in the
// envelope, with its limits (a result's fields need none).
template <class Object, class Member>
FieldDeclaration field(std::string_view name, Member Object::*member, FieldLimits limits = {}) {
  return {name, fieldTypeOf<Member>(), limits,
          [member](void* object, FieldValue&& value) {
            static_cast<Object*>(object)->*member = std::get<Member>(std::move(value));
          },
          [member](const void* object) -> FieldValue {
            return static_cast<const Object*>(object)->*member;
          }};
}

// A command's answer: its value, or why it has none.
template <class Result>
using Outcome = std::variant<Result, CommandFailure>;

// The result as the door writes it: a value's fields in declaration order, or null.
using ResultFields = std::optional<std::vector<FieldValue>>;
using ErasedOutcome = std::variant<ResultFields, CommandFailure>;
// Called once per call, from any thread; the door carries the answer to the UI thread.
using ErasedReply = std::function<void(ErasedOutcome)>;

struct CommandServices;

enum class CommandThread { Worker, Ui };

struct Command {
  std::string_view name;
  CommandThread thread = CommandThread::Worker;
  std::vector<FieldDeclaration> arguments;
  std::vector<FieldDeclaration> result;
  bool resultNullable = false;
  // Takes the checked arguments, in the order of `arguments`.
  std::function<void(std::vector<FieldValue>&& arguments, CommandServices& services,
                     ErasedReply reply)>
      run;
};

// A typed reply: the handler calls it once, now or later, from any thread.
template <class Result>
class Reply {
 public:
  Reply(ErasedReply reply, std::shared_ptr<const std::vector<FieldDeclaration>> fields)
      : reply_(std::move(reply)), fields_(std::move(fields)) {}
  void operator()(Outcome<Result> outcome) const {
    if (auto* failure = std::get_if<CommandFailure>(&outcome)) {
      reply_(std::move(*failure));
      return;
    }
    reply_(fieldsOf(std::get<Result>(outcome)));
  }

 private:
  template <class Value>
  ResultFields fieldsOf(const Value& value) const {
    std::vector<FieldValue> values;
    values.reserve(fields_->size());
    for (const auto& declared : *fields_) values.push_back(declared.load(&value));
    return values;
  }
  template <class Value>
  ResultFields fieldsOf(const std::optional<Value>& value) const {
    if (!value) return std::nullopt;
    return fieldsOf(*value);
  }

  ErasedReply reply_;
  std::shared_ptr<const std::vector<FieldDeclaration>> fields_;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The one way to list a command: its argument type and result type (std::optional of a
// type when it may answer null), each with its fields, and a handler that gets the checked
// arguments as an Args and answers through its Reply. The list keeps the fields, so the
// handler's arguments and the result the door writes are only ever of these shapes.
template <class Args, class Result, class Handler>
Command declareCommand(std::string_view name, CommandThread thread,
                       std::vector<FieldDeclaration> arguments,
                       std::vector<FieldDeclaration> result, Handler handler) {
  Command command{
      name, thread, std::move(arguments), std::move(result), IsOptional<Result>::value, nullptr};
  // A reply may outlive the call that made it (a dialog's answer), so it shares the fields.
  command.run =
      [handler = std::move(handler), argumentFields = command.arguments,
       resultFields = std::make_shared<const std::vector<FieldDeclaration>>(command.result)](
          std::vector<FieldValue>&& values, CommandServices& services, ErasedReply reply) mutable {
        Args args{};
        for (std::size_t i = 0; i < argumentFields.size(); ++i) {
          argumentFields[i].store(&args, std::move(values[i]));
        }
        handler(std::move(args), services, Reply<Result>(std::move(reply), resultFields));
      };
  return command;
}

// How the door gets work done: handlers on a worker thread (or the UI thread, when they
// declare it) and answers back on the UI thread, where every message arrives. Both post;
// neither runs the work inside the caller, so nothing runs inside an engine's callback.
class CommandScheduler {
 public:
  virtual ~CommandScheduler() = default;
  virtual void runOnWorker(std::function<void()> work) = 0;
  virtual void runOnUi(std::function<void()> work) = 0;
};

class FileDialogs;
struct HostConfig;

// What a handler may use of the host. `sendEvent` (on the UI thread) delivers an
// eventMessage() to the page; empty where there is no page to send to.
struct CommandServices {
  const HostConfig& config;
  FileDialogs& dialogs;
  CommandScheduler& scheduler;
  std::function<void(const std::string& message)> sendEvent = {};
};

struct DoorLimits {
  std::size_t messageBytes = std::size_t{1} << 20;
  int depth = 16;
  std::size_t inFlight = 1024;
};

struct DoorCounts {
  std::size_t refusedSenders = 0;  // from an address off the application origin
  std::size_t unanswerable = 0;    // without an id the door could read, so without an answer
  std::size_t answered = 0;
  std::size_t dropped = 0;  // finished after their page had gone
};

// Its functions are virtual so that a platform reaches a door only through the one
// ProductCommands::openDoor made: a product that lists no command links none of the door's
// code, nor the JSON library.
class CommandDoor {
 public:
  using Answer = std::function<void(std::string text)>;

  // `origin` is the application origin (appOrigin()); a message is taken only from an
  // address that pathOnOrigin() places on it.
  CommandDoor(std::span<const Command> commands, std::string origin, CommandServices services,
              DoorLimits limits = {});
  virtual ~CommandDoor();
  CommandDoor(const CommandDoor&) = delete;
  CommandDoor& operator=(const CommandDoor&) = delete;

  // On the UI thread, for every message. `answer` is called at most once, on the UI thread,
  // with the reply's JSON text carrying the message's own id; never for a refused sender or
  // a message whose id cannot be read.
  virtual void receive(std::string_view sender, std::string_view text, Answer answer);

  // The page was reloaded or replaced: what its calls answer later goes nowhere, and the
  // new page starts with none in flight.
  virtual void pageChanged();

  // The window closes: every call still in flight is answered `cancelled` now.
  virtual void cancelAll();

  virtual DoorCounts counts() const;
  virtual std::size_t inFlight() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// An event the host may send the page unasked, {"event":"<name>","value":…}, with the
// fields of its value (an event with none sends {}).
struct EventDeclaration {
  std::string_view name;
  std::vector<FieldDeclaration> value;
};

namespace platform {
// Each platform's glue between its web view and the door (the message handler, the file
// dialogs, the events), defined beside the platform's web view. Reached only from
// listCommands(): a product that lists nothing links none of it.
struct CommandGlue;
const CommandGlue& commandGlue();
}  // namespace platform

// The door over `commands`, checking senders against `origin`.
std::unique_ptr<CommandDoor> openCommandDoor(std::span<const Command> commands, std::string origin,
                                             CommandServices services);

// A product's commands and events, and how to open the door to them: what listCommands()
// makes of the product's lists. Empty, as the board's, the platforms register no handler
// and the executable holds none of the door's code, of the platform's glue or of the JSON
// library.
struct ProductCommands {
  std::span<const Command> list;
  std::span<const EventDeclaration> events;
  std::unique_ptr<CommandDoor> (*openDoor)(std::span<const Command> commands, std::string origin,
                                           CommandServices services) = nullptr;
  const platform::CommandGlue* glue = nullptr;
};

// Inline, so that the reference to the door and to the glue is made by the product's list
// itself, and only by a list that names something.
inline ProductCommands listCommands(std::span<const Command> commands,
                                    std::span<const EventDeclaration> events = {}) {
  return {commands, events, &openCommandDoor, &platform::commandGlue()};
}

// Whether the door has anything to carry: without, a platform opens nothing.
inline bool opensDoor(const ProductCommands& commands) {
  return commands.glue != nullptr && (!commands.list.empty() || !commands.events.empty());
}

// A host-to-page event, {"event":"<name>","value":…}, as JSON text the platform delivers
// as data (never as script).
std::string eventMessage(std::string_view name, const std::vector<FieldDeclaration>& fields,
                         const ResultFields& value);

// The error codes, the commands' names and fields and the events' as JSON, for the page's
// declarations to be checked against.
std::string describeCommands(std::span<const Command> commands,
                             std::span<const EventDeclaration> events = {});

}  // namespace orvalune
