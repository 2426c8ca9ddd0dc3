/*
 * Turns messages from the page into checked command calls, and their outcomes back into JSON text.
 * CommandDoor::receive tests sender, size, JSON, envelope, command, arguments and the number of
 * calls in flight, in that order, and stops at the first failure. An accepted call is stored in
 * State::pending under a serial number and queued on the thread its command names. Its reply
 * returns through runOnUi to answerNow, which looks the serial up again. pageChanged and cancelAll
 * empty that map, so a reply arriving later is only counted as dropped.
 */
#include "commands.h"

// The only file of the core that sees the JSON library; the rest of the host sees fields.
#include <algorithm>
#include <atomic>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <set>

#include "origin.h"
#include "text.h"

namespace orvalune {
namespace {

namespace json = boost::json;

// The library writes a string's bytes as they are; file names on Linux are bytes, and a
// page may hold lone surrogates, so whatever is not UTF-8 leaves as U+FFFD rather than as a
// malformed reply.
json::string utf8Text(std::string_view bytes) {
  if (isUtf8(bytes)) return {bytes};
  return {toValidUtf8(std::string(bytes))};
}

// Answers keep their keys in the order written ({"id","ok","value"}), which people reading
// them in a log expect: the library's objects keep the order of insertion.
std::string dumped(const json::value& value) { return json::serialize(value); }

json::value toJson(const FieldValue& value) {
  return std::visit(
      [](const auto& held) -> json::value {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::string>) {
          return utf8Text(held);
        } else if constexpr (std::is_same_v<Held, std::vector<std::string>>) {
          json::array list;
          list.reserve(held.size());
          for (const auto& entry : held) list.emplace_back(utf8Text(entry));
          return list;
        } else {
          return held;
        }
      },
      value);
}

json::value toJson(const std::vector<FieldDeclaration>& fields, const ResultFields& values) {
  // An absent result is written as null, while a present one is an object even when it has no
  // fields.
  if (!values) return nullptr;
  json::object object;
  // Names and values are paired by position, so a command's values must follow the order of its
  // declared fields.
  for (std::size_t i = 0; i < fields.size() && i < values->size(); ++i) {
    object[fields[i].name] = toJson((*values)[i]);
  }
  return object;
}

// The id of a message the door will not parse (too large, not JSON): read only from the
// exact start the page's client writes, {"v":1,"id":<digits>, so that the page hears why
// instead of waiting for its timeout. Anything else there gets no answer.
std::optional<std::int64_t> leadingId(std::string_view text) {
  constexpr std::string_view kStart = R"({"v":1,"id":)";
  if (!text.starts_with(kStart)) return std::nullopt;
  text.remove_prefix(kStart.size());
  // When only digits remain, find_first_not_of gives npos and substr takes the whole rest.
  const auto digits = text.substr(0, text.find_first_not_of("0123456789"));
  // Sixteen digits fit in 64 bits, so from_chars below cannot overflow and its result needs no
  // check. "0" passes, but "07" does not, as JSON allows no leading zero.
  if (digits.empty() || digits.size() > 16 || (digits.size() > 1 && digits.front() == '0')) {
    return std::nullopt;
  }
  // The number must be seen to end. For {"v":1,"id":12.5 the digits are "12" and the next
  // character is '.', so no id is taken; the size test comes first to keep the index inside the
  // text.
  if (digits.size() == text.size() || (text[digits.size()] != ',' && text[digits.size()] != '}')) {
    return std::nullopt;
  }
  std::int64_t id = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (id > kLargestSafeInteger) return std::nullopt;
  return id;
}

// A whole number of the message, when it is one: the library keeps those past the largest
// signed one as unsigned, and reads a number with a fraction or an exponent as a double.
std::optional<std::int64_t> wholeNumber(const json::value& value, std::int64_t min,
                                        std::int64_t max) {
  if (const auto* number = value.if_int64()) {
    if (*number < min || *number > max) return std::nullopt;
    return *number;
  }
  if (const auto* number = value.if_uint64()) {
    // A negative max must be caught before the cast, which would turn -1 into the largest unsigned
    // value and let every number through.
    if (max < 0 || *number > static_cast<std::uint64_t>(max)) return std::nullopt;
    return static_cast<std::int64_t>(*number);
  }
  return std::nullopt;
}

// The id of a parsed envelope: a whole number the page's numbers keep exactly.
std::optional<std::int64_t> envelopeId(const json::object& envelope) {
  const auto* id = envelope.if_contains("id");
  if (!id) return std::nullopt;
  return wholeNumber(*id, 0, kLargestSafeInteger);
}

// Kept apart because receive treats them differently: the first two may be answered through
// leadingId, a duplicate key is not answered at all.
enum class ParseRefusal { NotJson, TooDeep, DuplicateKey };

// The library's parser building the library's values, as its own parse() does, and
// refusing a key given twice in one object: which of the two a reader takes is not
// something the page and the host should disagree on (the library keeps the last).
class CheckedValues {
 public:
  // The parser requires these four limits of its handler. They are the library's own maximums, so
  // the tighter bound on a message is the byte limit that receive applies before parsing.
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  // Values are pushed as they are read, children before their container; push_array(size) and
  // push_object(size) then gather the last ones into one value.
  json::value_stack values;
  bool duplicate = false;

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code&) {
    // Each open object gets its own set, so {"a":{"a":1}} is accepted while {"a":1,"a":2} is not.
    keys_.emplace_back();
    return true;
  }
  bool on_object_end(std::size_t size, json::error_code&) {
    keys_.pop_back();
    values.push_object(size);
    return true;
  }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t size, json::error_code&) {
    values.push_array(size);
    return true;
  }
  // A key arrives in parts when it holds escapes; it is compared whole.
  bool on_key_part(json::string_view part, std::size_t, json::error_code&) {
    key_.append(part.data(), part.size());
    values.push_chars(part);
    return true;
  }
  bool on_key(json::string_view last, std::size_t, json::error_code& error) {
    key_.append(last.data(), last.size());
    const bool fresh = keys_.back().insert(std::move(key_)).second;
    // A moved-from string has no specified content, so it is emptied before the next key is
    // collected.
    key_.clear();
    if (!fresh) {
      duplicate = true;
      // A handler that returns false has to set an error for the parser to report. The code chosen
      // here does not tell a duplicate from bad JSON; the flag does.
      error = json::error::syntax;
      return false;
    }
    values.push_key(last);
    return true;
  }
  bool on_string_part(json::string_view part, std::size_t, json::error_code&) {
    values.push_chars(part);
    return true;
  }
  bool on_string(json::string_view last, std::size_t, json::error_code&) {
    values.push_string(last);
    return true;
  }
  // Nothing to collect: the finished number arrives through on_int64, on_uint64 or on_double.
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t number, json::string_view, json::error_code&) {
    values.push_int64(number);
    return true;
  }
  bool on_uint64(std::uint64_t number, json::string_view, json::error_code&) {
    values.push_uint64(number);
    return true;
  }
  bool on_double(double number, json::string_view, json::error_code&) {
    values.push_double(number);
    return true;
  }
  bool on_bool(bool value, json::error_code&) {
    values.push_bool(value);
    return true;
  }
  bool on_null(json::error_code&) {
    values.push_null();
    return true;
  }
  // The parser needs both comment callbacks to compile, though its default options refuse
  // comments.
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }

 private:
  std::vector<std::set<std::string>> keys_;  // of each object being read
  std::string key_;
};

// Without exceptions, with the nesting limited, text that is not UTF-8 refused (the
// library's default) and a key given twice refused.
std::variant<json::value, ParseRefusal> parseLimited(std::string_view text, int maxDepth) {
  json::parse_options options;
  options.max_depth = static_cast<std::size_t>(maxDepth);
  json::basic_parser<CheckedValues> parser(options);
  // The value stack has to be reset before a new document is built on it.
  parser.handler().values.reset();
  json::error_code error;
  // The false says that no more input follows, so a document cut short is an error. write_some
  // stops after one complete value: for "{}{}" it uses 2 of 4 characters, which the size
  // comparison below turns into NotJson.
  const auto used = parser.write_some(false, text.data(), text.size(), error);
  // Tested before the error code, since a duplicate also sets a syntax error and would otherwise
  // be reported as NotJson.
  if (parser.handler().duplicate) return ParseRefusal::DuplicateKey;
  if (error == json::error::too_deep) return ParseRefusal::TooDeep;
  if (error || used != text.size()) return ParseRefusal::NotJson;
  return parser.handler().values.release();
}

// The result always holds a failure; the optional type only lets checkString return it directly.
// checkArguments relies on this when it dereferences the result unchecked.
std::optional<CommandFailure> badArgument(std::string_view name, std::string_view problem) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "…" + std::string.
  std::string message("argument \"");
  message.append(name).append("\" ").append(problem);
  return CommandFailure{ErrorCode::BadArguments, std::move(message)};
}

// maxLength is a parameter because a list's own maxLength limits its number of entries, and its
// strings are held to maxEntryLength. Lengths are in UTF-8 bytes, so "é" counts as two. The length
// is tested first, so `accepts` sees only strings within the limit.
std::optional<CommandFailure> checkString(const FieldDeclaration& declared,
                                          const json::value& value, std::size_t maxLength) {
  const auto* text = value.if_string();
  if (!text) return badArgument(declared.name, "must be a string");
  if (text->size() > maxLength) return badArgument(declared.name, "is too long");
  if (declared.limits.accepts && !declared.limits.accepts(*text))
    return badArgument(declared.name, "is not accepted");
  return std::nullopt;
}

// Copies the text, because the parsed message ends with receive while the queued handler runs on
// its own values later.
std::string ownString(const json::value& value) {
  const auto& text = value.get_string();
  return {text.data(), text.size()};
}

// Exact keys, each of its declared type and within its limits; the values in field order.
std::variant<std::vector<FieldValue>, CommandFailure> checkArguments(
    const std::vector<FieldDeclaration>& fields, const json::value& value) {
  const auto* args = value.if_object();
  if (!args) {
    return CommandFailure{ErrorCode::BadArguments, "the arguments must be an object"};
  }
  // Unknown keys are refused here and missing ones below, so the object must hold exactly the
  // declared keys; no argument is optional.
  for (const auto& item : *args) {
    const auto key = item.key();
    if (std::ranges::none_of(
            fields, [&](const FieldDeclaration& declared) { return declared.name == key; })) {
      return CommandFailure{ErrorCode::BadArguments, "an argument this command does not take"};
    }
  }
  std::vector<FieldValue> values;
  values.reserve(fields.size());
  for (const auto& declared : fields) {
    const auto* found = args->if_contains(declared.name);
    if (!found) return *badArgument(declared.name, "is missing");
    const auto& value = *found;
    std::optional<CommandFailure> failure;
    switch (declared.type) {
      case FieldType::String:
        failure = checkString(declared, value, declared.limits.maxLength);
        if (!failure) values.emplace_back(ownString(value));
        break;
      case FieldType::Integer:
        // The type is tested apart from the range so that each gets its own message: with a max of
        // 100, 1.5 "must be a whole number" and 101 "is out of range".
        if (!value.is_int64() && !value.is_uint64()) {
          failure = badArgument(declared.name, "must be a whole number");
        } else if (const auto number =
                       wholeNumber(value, declared.limits.min, declared.limits.max)) {
          values.emplace_back(*number);
        } else {
          failure = badArgument(declared.name, "is out of range");
        }
        break;
      case FieldType::Boolean:
        if (const auto* flag = value.if_bool()) {
          values.emplace_back(*flag);
        } else {
          failure = badArgument(declared.name, "must be true or false");
        }
        break;
      case FieldType::StringList: {
        const auto* list = value.if_array();
        if (!list) {
          failure = badArgument(declared.name, "must be a list of strings");
          break;
        }
        if (list->size() > declared.limits.maxLength) {
          failure = badArgument(declared.name, "has too many entries");
          break;
        }
        std::vector<std::string> entries;
        entries.reserve(list->size());
        for (const auto& entry : *list) {
          failure = checkString(declared, entry, declared.limits.maxEntryLength);
          // This leaves only the loop over the entries, so the failure is tested again before the
          // list is stored.
          if (failure) break;
          entries.push_back(ownString(entry));
        }
        if (!failure) values.emplace_back(std::move(entries));
        break;
      }
    }
    // Stopping at the first failure means that returned values hold one entry per field, in order.
    if (failure) return *failure;
  }
  return values;
}

// For example {"id":7,"ok":false,"error":{"code":"busy","message":"..."}}. The message may come
// from a command's handler, so it passes through utf8Text.
std::string failureText(std::int64_t id, ErrorCode code, std::string_view message) {
  return dumped({{"id", id},
                 {"ok", false},
                 {"error", {{"code", errorCodeName(code)}, {"message", utf8Text(message)}}}});
}

const char* typeName(FieldType type) {
  switch (type) {
    case FieldType::String:
      return "string";
    case FieldType::Integer:
      return "integer";
    case FieldType::Boolean:
      return "boolean";
    case FieldType::StringList:
      return "string[]";
  }
  return "";
}

json::array describeFields(const std::vector<FieldDeclaration>& fields) {
  json::array described;
  for (const auto& declared : fields)
    described.push_back({{"name", declared.name}, {"type", typeName(declared.type)}});
  return described;
}

}  // namespace

// Both failure answers and describeCommands take their spelling from here, so the description
// cannot drift from what is sent.
std::string_view errorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::BadRequest:
      return "bad_request";
    case ErrorCode::UnknownCommand:
      return "unknown_command";
    case ErrorCode::BadArguments:
      return "bad_arguments";
    case ErrorCode::TooLarge:
      return "too_large";
    case ErrorCode::Busy:
      return "busy";
    case ErrorCode::NotText:
      return "not_text";
    case ErrorCode::Cancelled:
      return "cancelled";
    case ErrorCode::Failed:
      return "failed";
  }
  return "failed";
}

// Touched on the UI thread only: messages arrive there and every reply is carried there
// before it looks at anything here.
struct CommandDoor::State {
  // A view, not a copy: the list must outlive the door and any handler still running, because each
  // reply keeps a reference to its Command.
  std::span<const Command> commands;
  std::string origin;
  CommandServices services;
  DoorLimits limits;
  DoorCounts counts;
  // Holds the page's id next to the answer so that cancelAll can write a failure without the
  // handler.
  struct Pending {
    std::int64_t id;
    Answer answer;
  };
  // The page may reuse an id. Two calls with id 5 get serials 0 and 1 and stay apart, and a late
  // reply to a call of the previous page cannot answer a new call with the same id.
  std::map<std::uint64_t, Pending> pending;  // by the door's own serial number
  std::uint64_t nextSerial = 0;

  void answerNow(std::uint64_t serial, const std::string& text) {
    const auto found = pending.find(serial);
    // No entry means that pageChanged or cancelAll has removed the call since it was accepted.
    if (found == pending.end()) {
      ++counts.dropped;
      return;
    }
    auto answer = std::move(found->second.answer);
    // The entry is erased before the answer is called, so the call no longer counts as in flight
    // if the answer leads back into the door.
    pending.erase(found);
    ++counts.answered;
    answer(text);
  }
};

CommandDoor::CommandDoor(std::span<const Command> commands, std::string origin,
                         CommandServices services, DoorLimits limits)
    : state_(std::make_shared<State>(
          State{commands, std::move(origin), std::move(services), limits, {}, {}, 0})) {}

CommandDoor::~CommandDoor() = default;

void CommandDoor::receive(std::string_view sender, std::string_view text, Answer answer) {
  auto& state = *state_;
  // A sender from elsewhere gets no answer of any kind, only a count.
  if (!pathOnOrigin(sender, state.origin)) {
    ++state.counts.refusedSenders;
    return;
  }
  // Each refusal below goes through here and is counted as answered or, without an id, as
  // unanswerable. It uses `answer`, so it must not be called once the answer has been moved into
  // the pending map.
  const auto refuse = [&](std::optional<std::int64_t> id, ErrorCode code,
                          std::string_view message) {
    if (!id) {
      ++state.counts.unanswerable;
      return;
    }
    ++state.counts.answered;
    answer(failureText(*id, code, message));
  };
  // Checked before parsing, so an oversized message costs no more than reading its first few
  // bytes.
  if (text.size() > state.limits.messageBytes) {
    refuse(leadingId(text), ErrorCode::TooLarge, "the message is too large");
    return;
  }
  auto parsed = parseLimited(text, state.limits.depth);
  if (const auto* refusal = std::get_if<ParseRefusal>(&parsed)) {
    switch (*refusal) {
      case ParseRefusal::TooDeep:
        refuse(leadingId(text), ErrorCode::BadRequest, "the message is nested too deeply");
        break;
      case ParseRefusal::NotJson:
        refuse(leadingId(text), ErrorCode::BadRequest, "the message is not JSON");
        break;
      case ParseRefusal::DuplicateKey:
        // The repeated key may be the id itself, as in {"v":1,"id":1,"id":2}, so no id is taken
        // and the empty message is never sent.
        refuse(std::nullopt, ErrorCode::BadRequest, "");
        break;
    }
    return;
  }
  // Null when the message is valid JSON but not an object, such as a list; it then has no id and
  // goes unanswered.
  const auto* envelope = std::get<json::value>(parsed).if_object();
  const auto id = envelope ? envelopeId(*envelope) : std::nullopt;
  if (!id) {
    refuse(std::nullopt, ErrorCode::BadRequest, "");
    return;
  }
  const auto* version = envelope->if_contains("v");
  const auto* name = envelope->if_contains("cmd");
  const auto* args = envelope->if_contains("args");
  // Four members with all four names found leaves no room for an extra key, since duplicates were
  // refused earlier. An empty result from wholeNumber compares unequal to 1, so a version of 2,
  // 1.0 or "1" is refused alike.
  if (envelope->size() != 4 || !version || wholeNumber(*version, 1, 1) != 1 || !name ||
      !name->is_string() || !args) {
    refuse(id, ErrorCode::BadRequest, "the message is not a version 1 call");
    return;
  }
  // Points into the parsed message and ends with this call; the queued work takes the name from
  // the command list instead.
  const std::string_view commandName = name->get_string();
  const auto command = std::ranges::find_if(
      state.commands, [&](const Command& listed) { return listed.name == commandName; });
  if (command == state.commands.end()) {
    refuse(id, ErrorCode::UnknownCommand, "no such command");
    return;
  }
  auto checked = checkArguments(command->arguments, *args);
  if (auto* failure = std::get_if<CommandFailure>(&checked)) {
    refuse(id, failure->code, failure->message);
    return;
  }
  // Comes after the other checks, so a faulty call hears its own error even when the door is full.
  // A call counts until its answer is delivered or its entry is removed.
  if (state.pending.size() >= state.limits.inFlight) {
    refuse(id, ErrorCode::Busy, "too many calls are in flight");
    return;
  }

  const auto serial = state.nextSerial++;
  // Stored before the work is queued, so that even an immediate reply finds its entry.
  state.pending.emplace(serial, State::Pending{*id, std::move(answer)});
  // Weak, so that a slow handler does not keep the state alive; once the door is destroyed, its
  // reply ends without an answer.
  std::weak_ptr<State> weak = state_;
  // Shared because handlers copy the reply into their own callbacks, and atomic because those
  // copies may be called on different threads. exchange returns the old value, so exactly one
  // caller sees false.
  auto replied = std::make_shared<std::atomic<bool>>(false);
  // May run on any thread, so it uses only what it captured and leaves the state alone. The JSON
  // is written on the calling thread, and only the finished text travels to the UI thread.
  ErasedReply reply = [weak, serial, replyId = *id, replied, &command = *command,
                       scheduler = &state.services.scheduler](ErasedOutcome outcome) {
    if (replied->exchange(true)) return;  // a handler answers once; a second answer is lost
    std::string text;
    if (auto* failure = std::get_if<CommandFailure>(&outcome)) {
      text = failureText(replyId, failure->code, failure->message);
    } else {
      text = dumped({{"id", replyId},
                     {"ok", true},
                     {"value", toJson(command.result, std::get<ResultFields>(outcome))}});
    }
    scheduler->runOnUi([weak, serial, text = std::move(text)] {
      if (auto state = weak.lock()) state->answerNow(serial, text);
    });
  };
  // Owns its values and its own copy of the services, as it may run after receive has returned and
  // the door is gone.
  auto work = [run = command->run, values = std::move(std::get<std::vector<FieldValue>>(checked)),
               services = state.services, reply = std::move(reply),
               commandName = command->name]() mutable {
    try {
      run(std::move(values), services, reply);
    } catch (const std::exception& error) {
      // The page hears only that it failed; what went wrong is the machine's business.
      std::fprintf(stderr, "command %.*s failed: %s\n", static_cast<int>(commandName.size()),
                   commandName.data(), error.what());
      // If the handler had already replied before it threw, the shared flag discards this second
      // answer.
      reply(CommandFailure{ErrorCode::Failed, "the command failed"});
    }
  };
  if (command->thread == CommandThread::Ui) {
    state.services.scheduler.runOnUi(std::move(work));
  } else {
    state.services.scheduler.runOnWorker(std::move(work));
  }
}

// Drops the calls without answering them, as the page that made them is gone. Their handlers run
// on, and their replies are counted as dropped.
void CommandDoor::pageChanged() { state_->pending.clear(); }

void CommandDoor::cancelAll() {
  // Taken out of the state first, so an answer that reaches the door again cannot change the map
  // being walked. The calls are answered in serial order, the order they were accepted in.
  auto pending = std::move(state_->pending);
  // A moved-from map has no specified content, so it is emptied explicitly.
  state_->pending.clear();
  for (auto& [serial, call] : pending) {
    ++state_->counts.answered;
    call.answer(failureText(call.id, ErrorCode::Cancelled, "the window closed"));
  }
}

DoorCounts CommandDoor::counts() const { return state_->counts; }

std::size_t CommandDoor::inFlight() const { return state_->pending.size(); }

std::unique_ptr<CommandDoor> openCommandDoor(std::span<const Command> commands, std::string origin,
                                             CommandServices services) {
  return std::make_unique<CommandDoor>(commands, std::move(origin), std::move(services));
}

// Carries "event" where an answer carries "id" and "ok", which is how the two kinds of message
// differ.
std::string eventMessage(std::string_view name, const std::vector<FieldDeclaration>& fields,
                         const ResultFields& value) {
  return dumped({{"event", name}, {"value", toJson(fields, value)}});
}

std::string describeCommands(std::span<const Command> commands,
                             std::span<const EventDeclaration> events) {
  json::array errors;
  // Steps through the codes by number, so the enumerators must stay consecutive, with BadRequest
  // first and Failed last; a code placed after Failed would be missing from the description.
  for (auto code = ErrorCode::BadRequest; code <= ErrorCode::Failed;
       code = static_cast<ErrorCode>(static_cast<int>(code) + 1)) {
    errors.emplace_back(errorCodeName(code));
  }
  json::array described;
  for (const auto& command : commands) {
    described.push_back({{"name", command.name},
                         {"arguments", describeFields(command.arguments)},
                         {"result", describeFields(command.result)},
                         {"nullable", command.resultNullable}});
  }
  json::array declaredEvents;
  for (const auto& event : events) {
    declaredEvents.push_back({{"name", event.name}, {"value", describeFields(event.value)}});
  }
  return dumped({{"errors", std::move(errors)},
                 {"commands", std::move(described)},
                 {"events", std::move(declaredEvents)}});
}

}  // namespace orvalune
