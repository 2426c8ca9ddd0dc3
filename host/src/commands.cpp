#include "commands.h"

// The only file that includes the whole JSON library; the rest of the host sees fields.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "origin.h"

namespace orvalune {
namespace {

using nlohmann::json;
// Answers keep their keys in the order written ({"id","ok","value"}), which people reading
// them in a log expect.
using Written = nlohmann::ordered_json;

std::string dumped(const Written& value) {
  // File names on Linux are bytes, and a page may hold lone surrogates: whatever is not
  // UTF-8 leaves as U+FFFD rather than as an exception or a malformed reply.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

Written toJson(const FieldValue& value) {
  return std::visit([](const auto& held) { return Written(held); }, value);
}

Written toJson(const std::vector<FieldDeclaration>& fields, const ResultFields& values) {
  if (!values) return nullptr;
  Written object = Written::object();
  for (std::size_t i = 0; i < fields.size() && i < values->size(); ++i) {
    object[std::string(fields[i].name)] = toJson((*values)[i]);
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
  const auto digits = text.substr(0, text.find_first_not_of("0123456789"));
  if (digits.empty() || digits.size() > 16 || (digits.size() > 1 && digits.front() == '0')) {
    return std::nullopt;
  }
  if (digits.size() == text.size() || (text[digits.size()] != ',' && text[digits.size()] != '}')) {
    return std::nullopt;
  }
  std::int64_t id = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), id);
  if (id > kLargestSafeInteger) return std::nullopt;
  return id;
}

// The id of a parsed envelope: a whole number the page's numbers keep exactly.
std::optional<std::int64_t> envelopeId(const json& envelope) {
  if (!envelope.is_object()) return std::nullopt;
  const auto found = envelope.find("id");
  if (found == envelope.end() || !found->is_number_integer()) return std::nullopt;
  if (found->is_number_unsigned()) {
    const auto id = found->get<std::uint64_t>();
    if (id > static_cast<std::uint64_t>(kLargestSafeInteger)) return std::nullopt;
    return static_cast<std::int64_t>(id);
  }
  const auto id = found->get<std::int64_t>();
  if (id < 0) return std::nullopt;
  return id;
}

enum class ParseRefusal { NotJson, TooDeep, DuplicateKey };

// Without exceptions, with the nesting limited and a key given twice refused (which of the
// two a reader takes is not something the page and the host should disagree on).
std::variant<json, ParseRefusal> parseLimited(std::string_view text, int maxDepth) {
  bool tooDeep = false;
  bool duplicate = false;
  std::vector<std::set<std::string>> keys;
  auto check = [&](int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= maxDepth) tooDeep = true;
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) {
          duplicate = true;
        }
        break;
      default:
        break;
    }
    // What lies past the limit is not kept; parsing goes on to the end only to find the
    // text's own end, within the size already checked.
    return !tooDeep && !duplicate;
  };
  auto value = json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/false);
  if (tooDeep) return ParseRefusal::TooDeep;
  if (duplicate) return ParseRefusal::DuplicateKey;
  if (value.is_discarded()) return ParseRefusal::NotJson;
  return value;
}

std::optional<CommandFailure> badArgument(std::string_view name, std::string_view problem) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "…" + std::string.
  std::string message("argument \"");
  message.append(name).append("\" ").append(problem);
  return CommandFailure{ErrorCode::BadArguments, std::move(message)};
}

std::optional<CommandFailure> checkString(const FieldDeclaration& declared, const json& value,
                                          std::size_t maxLength) {
  if (!value.is_string()) return badArgument(declared.name, "must be a string");
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() > maxLength) return badArgument(declared.name, "is too long");
  if (declared.limits.accepts && !declared.limits.accepts(text))
    return badArgument(declared.name, "is not accepted");
  return std::nullopt;
}

// Exact keys, each of its declared type and within its limits; the values in field order.
std::variant<std::vector<FieldValue>, CommandFailure> checkArguments(
    const std::vector<FieldDeclaration>& fields, const json& args) {
  if (!args.is_object()) {
    return CommandFailure{ErrorCode::BadArguments, "the arguments must be an object"};
  }
  for (const auto& item : args.items()) {
    const auto& key = item.key();
    if (std::ranges::none_of(
            fields, [&](const FieldDeclaration& declared) { return declared.name == key; })) {
      return CommandFailure{ErrorCode::BadArguments, "an argument this command does not take"};
    }
  }
  std::vector<FieldValue> values;
  values.reserve(fields.size());
  for (const auto& declared : fields) {
    const auto found = args.find(std::string(declared.name));
    if (found == args.end()) return *badArgument(declared.name, "is missing");
    const auto& value = *found;
    std::optional<CommandFailure> failure;
    switch (declared.type) {
      case FieldType::String:
        failure = checkString(declared, value, declared.limits.maxLength);
        if (!failure) values.emplace_back(value.get<std::string>());
        break;
      case FieldType::Integer:
        if (!value.is_number_integer()) {
          failure = badArgument(declared.name, "must be a whole number");
        } else if (value.is_number_unsigned() ? value.get<std::uint64_t>() >
                                                    static_cast<std::uint64_t>(declared.limits.max)
                                              : (value.get<std::int64_t>() < declared.limits.min ||
                                                 value.get<std::int64_t>() > declared.limits.max)) {
          failure = badArgument(declared.name, "is out of range");
        } else {
          values.emplace_back(value.get<std::int64_t>());
        }
        break;
      case FieldType::Boolean:
        if (!value.is_boolean()) {
          failure = badArgument(declared.name, "must be true or false");
        } else {
          values.emplace_back(value.get<bool>());
        }
        break;
      case FieldType::StringList: {
        if (!value.is_array()) {
          failure = badArgument(declared.name, "must be a list of strings");
          break;
        }
        if (value.size() > declared.limits.maxLength) {
          failure = badArgument(declared.name, "has too many entries");
          break;
        }
        std::vector<std::string> entries;
        for (const auto& entry : value) {
          failure = checkString(declared, entry, declared.limits.maxEntryLength);
          if (failure) break;
          entries.push_back(entry.get<std::string>());
        }
        if (!failure) values.emplace_back(std::move(entries));
        break;
      }
    }
    if (failure) return *failure;
  }
  return values;
}

std::string failureText(std::int64_t id, ErrorCode code, std::string_view message) {
  return dumped({{"id", id},
                 {"ok", false},
                 {"error", {{"code", errorCodeName(code)}, {"message", message}}}});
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

Written describeFields(const std::vector<FieldDeclaration>& fields) {
  Written described = Written::array();
  for (const auto& declared : fields)
    described.push_back({{"name", declared.name}, {"type", typeName(declared.type)}});
  return described;
}

}  // namespace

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
  std::span<const Command> commands;
  std::string origin;
  CommandServices services;
  DoorLimits limits;
  DoorCounts counts;
  struct Pending {
    std::int64_t id;
    Answer answer;
  };
  std::map<std::uint64_t, Pending> pending;  // by the door's own serial number
  std::uint64_t nextSerial = 0;

  void answerNow(std::uint64_t serial, const std::string& text) {
    const auto found = pending.find(serial);
    if (found == pending.end()) {
      ++counts.dropped;
      return;
    }
    auto answer = std::move(found->second.answer);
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
  if (!pathOnOrigin(sender, state.origin)) {
    ++state.counts.refusedSenders;
    return;
  }
  const auto refuse = [&](std::optional<std::int64_t> id, ErrorCode code,
                          std::string_view message) {
    if (!id) {
      ++state.counts.unanswerable;
      return;
    }
    ++state.counts.answered;
    answer(failureText(*id, code, message));
  };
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
        refuse(std::nullopt, ErrorCode::BadRequest, "");
        break;
    }
    return;
  }
  const auto& envelope = std::get<json>(parsed);
  const auto id = envelopeId(envelope);
  if (!id) {
    refuse(std::nullopt, ErrorCode::BadRequest, "");
    return;
  }
  const auto version = envelope.find("v");
  const auto name = envelope.find("cmd");
  if (envelope.size() != 4 || version == envelope.end() || *version != 1 ||
      name == envelope.end() || !name->is_string() || !envelope.contains("args")) {
    refuse(id, ErrorCode::BadRequest, "the message is not a version 1 call");
    return;
  }
  const auto& commandName = name->get_ref<const std::string&>();
  const auto command = std::ranges::find_if(
      state.commands, [&](const Command& listed) { return listed.name == commandName; });
  if (command == state.commands.end()) {
    refuse(id, ErrorCode::UnknownCommand, "no such command");
    return;
  }
  auto checked = checkArguments(command->arguments, envelope["args"]);
  if (auto* failure = std::get_if<CommandFailure>(&checked)) {
    refuse(id, failure->code, failure->message);
    return;
  }
  if (state.pending.size() >= state.limits.inFlight) {
    refuse(id, ErrorCode::Busy, "too many calls are in flight");
    return;
  }

  const auto serial = state.nextSerial++;
  state.pending.emplace(serial, State::Pending{*id, std::move(answer)});
  std::weak_ptr<State> weak = state_;
  auto replied = std::make_shared<std::atomic<bool>>(false);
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
  auto work = [run = command->run, values = std::move(std::get<std::vector<FieldValue>>(checked)),
               services = state.services, reply = std::move(reply),
               commandName = command->name]() mutable {
    try {
      run(std::move(values), services, reply);
    } catch (const std::exception& error) {
      // The page hears only that it failed; what went wrong is the machine's business.
      std::fprintf(stderr, "command %.*s failed: %s\n", static_cast<int>(commandName.size()),
                   commandName.data(), error.what());
      reply(CommandFailure{ErrorCode::Failed, "the command failed"});
    }
  };
  if (command->thread == CommandThread::Ui) {
    state.services.scheduler.runOnUi(std::move(work));
  } else {
    state.services.scheduler.runOnWorker(std::move(work));
  }
}

void CommandDoor::pageChanged() { state_->pending.clear(); }

void CommandDoor::cancelAll() {
  auto pending = std::move(state_->pending);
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

std::string eventMessage(std::string_view name, const std::vector<FieldDeclaration>& fields,
                         const ResultFields& value) {
  return dumped({{"event", name}, {"value", toJson(fields, value)}});
}

std::string describeCommands(std::span<const Command> commands,
                             std::span<const EventDeclaration> events) {
  Written described = {
      {"errors", Written::array()}, {"commands", Written::array()}, {"events", Written::array()}};
  for (auto code = ErrorCode::BadRequest; code <= ErrorCode::Failed;
       code = static_cast<ErrorCode>(static_cast<int>(code) + 1)) {
    described["errors"].push_back(errorCodeName(code));
  }
  for (const auto& command : commands) {
    described["commands"].push_back({{"name", command.name},
                                     {"arguments", describeFields(command.arguments)},
                                     {"result", describeFields(command.result)},
                                     {"nullable", command.resultNullable}});
  }
  for (const auto& event : events) {
    described["events"].push_back({{"name", event.name}, {"value", describeFields(event.value)}});
  }
  return described.dump(2);
}

}  // namespace orvalune
