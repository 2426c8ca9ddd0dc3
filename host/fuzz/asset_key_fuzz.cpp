// Arbitrary bytes through the percent-decoding and the table key of a path. Decoding
// always gives well-formed UTF-8 and gives back any well-formed text it is handed
// escaped; a key is rooted, has no empty, "." or "\" component, keeps every "..", and
// does not change when separators are swapped, doubled or added at either end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "serve.h"
#include "text.h"

namespace orvalune {
namespace {

using fuzz::require;

bool startsWithDrive(std::string_view path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return path.size() >= 2 && letter(path[0]) && path[1] == ':';
}

std::string replaced(std::string_view text, char from, std::string_view to) {
  std::string result;
  for (const char c : text) {
    if (c == from) {
      result += to;
    } else {
      result += c;
    }
  }
  return result;
}

std::size_t parentNames(std::string_view path) {
  const auto names = replaced(path, '\\', "/") + '/';
  std::size_t count = 0;
  for (std::size_t at = 0; (at = names.find("../", at)) != std::string::npos; at += 3) {
    if (at == 0 || names[at - 1] == '/') ++count;
  }
  return count;
}

void checkDecoding(std::string_view input) {
  const auto decoded = percentDecodeUtf8(input);
  require(fuzz::isValidUtf8(decoded), "decoding gives well-formed UTF-8", input);
  // Each input byte becomes at most one U+FFFD.
  require(decoded.size() <= 3 * input.size(), "decoding grows by at most three times", input);
  if (!fuzz::isValidUtf8(input)) return;
  if (input.find('%') == std::string_view::npos) {
    require(decoded == input, "well-formed text without escapes stays as it is", input);
  }
  // Upper-case and lower-case hex digits by turns: both are escapes.
  constexpr std::string_view kHex[] = {"0123456789ABCDEF", "0123456789abcdef"};
  std::string escaped;
  escaped.reserve(3 * input.size());
  for (std::size_t at = 0; at < input.size(); ++at) {
    const auto byte = static_cast<unsigned char>(input[at]);
    const auto hex = kHex[at % 2];
    escaped += '%';
    escaped += hex[byte >> 4];
    escaped += hex[byte & 0xF];
  }
  require(percentDecodeUtf8(escaped) == input, "every byte escaped decodes back", input);
}

void checkKey(std::string_view path) {
  const auto key = assetKey(path);
  std::string_view rest = key;
  if (startsWithDrive(rest)) rest.remove_prefix(2);
  require(rest.starts_with('/') || (rest.empty() && key.size() == 2),
          "a key starts with its root, after a drive prefix if any", path);
  require(rest == "/" || !rest.ends_with('/'), "no \"/\" at the end of a key but the root", path);
  require(rest.find("//") == std::string_view::npos, "no empty component in a key", path);
  require(rest.find('\\') == std::string_view::npos, "only \"/\" separates in a key", path);
  require((std::string(rest) + '/').find("/./") == std::string::npos, "no \".\" component in a key",
          path);
  require(parentNames(key) == parentNames(path), "every \"..\" is kept, none is resolved", path);
  if (key.starts_with('/')) require(assetKey(key) == key, "a key is its own key", path);

  require(assetKey(replaced(path, '\\', "/")) == key, R"("\" separates like "/")", path);
  require(assetKey(replaced(path, '/', "//")) == key, "a doubled \"/\" counts as one", path);
  // A drive letter counts only at the very start, so only paths without one keep their
  // key when something is put in front.
  if (!startsWithDrive(path)) {
    require(assetKey("/" + std::string(path) + "/.") == key,
            "a root in front and \"/.\" at the end change nothing", path);
  }
}

}  // namespace
}  // namespace orvalune

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalune;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  checkDecoding(input);
  checkKey(input);
  checkKey(normalisePath(input));
  return 0;
}
