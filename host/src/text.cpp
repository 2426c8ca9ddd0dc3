#include "text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvalune {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

struct Utf8Step {
  std::size_t length;  // bytes taken: the sequence, or its maximal ill-formed prefix
  bool wellFormed;
};

// One step over the table of well-formed byte sequences in the Unicode standard
// (chapter 3, table 3-7); the narrowed second-byte ranges exclude overlong forms,
// surrogates and code points above U+10FFFF.
Utf8Step utf8StepAt(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(bytes[at]);
  if (lead < 0x80) return {1, true};
  std::size_t trailing = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead == 0xE0) {
    trailing = 2;
    low = 0xA0;
  } else if (lead == 0xED) {
    trailing = 2;
    high = 0x9F;
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    trailing = 2;
  } else if (lead == 0xF0) {
    trailing = 3;
    low = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    trailing = 3;
  } else if (lead == 0xF4) {
    trailing = 3;
    high = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t taken = 1; taken <= trailing; ++taken) {
    if (at + taken >= bytes.size()) return {taken, false};
    const auto next = static_cast<std::uint8_t>(bytes[at + taken]);
    if (next < low || next > high) return {taken, false};
    low = 0x80;
    high = 0xBF;
  }
  return {trailing + 1, true};
}

}  // namespace

std::string percentDecodeUtf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 2 < text.size()) {
      const auto high = hexValue(text[at + 1]);
      const auto low = hexValue(text[at + 2]);
      if (high && low) {
        bytes += static_cast<char>(*high * 16 + *low);
        at += 2;
        continue;
      }
    }
    bytes += text[at];
  }
  return toValidUtf8(std::move(bytes));
}

namespace {

// Where the first ill-formed sequence starts, or the size when there is none.
std::size_t wellFormedPrefix(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto step = utf8StepAt(bytes, at);
    if (!step.wellFormed) break;
    at += step.length;
  }
  return at;
}

}  // namespace

bool isUtf8(std::string_view bytes) { return wellFormedPrefix(bytes) == bytes.size(); }

std::string toValidUtf8(std::string bytes) {
  std::size_t at = wellFormedPrefix(bytes);
  if (at == bytes.size()) return bytes;

  std::string valid(bytes, 0, at);
  valid.reserve(bytes.size() + kReplacementCharacter.size());
  while (at < bytes.size()) {
    const auto step = utf8StepAt(bytes, at);
    if (step.wellFormed) {
      valid.append(bytes, at, step.length);
    } else {
      valid += kReplacementCharacter;
    }
    at += step.length;
  }
  return valid;
}

}  // namespace orvalune
