#include "sniff.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orvalune {
namespace {

using namespace std::string_view_literals;

// Bytes `magic` at `offset`, and `magic2` at `offset2` when the format needs a second
// mark (a RIFF or ISO media container names its kind further in). First match wins,
// so the specific container kinds come before their general form.
struct Signature {
  std::string_view type;
  std::string_view magic;
  std::size_t offset = 0;
  std::string_view magic2 = {};
  std::size_t offset2 = 0;
};

// clang-format off
constexpr std::array kSignatures{
    // images
    Signature{.type = "image/png", .magic = "\x89PNG\r\n\x1A\n"sv},
    Signature{.type = "image/jpeg", .magic = "\xFF\xD8\xFF"sv},
    Signature{.type = "image/gif", .magic = "GIF87a"sv},
    Signature{.type = "image/gif", .magic = "GIF89a"sv},
    Signature{.type = "image/webp", .magic = "RIFF"sv, .magic2 = "WEBP"sv, .offset2 = 8},
    Signature{.type = "image/avif", .magic = "ftypavif"sv, .offset = 4},
    Signature{.type = "image/heic", .magic = "ftypheic"sv, .offset = 4},
    Signature{.type = "image/tiff", .magic = "II*\0"sv},
    Signature{.type = "image/tiff", .magic = "MM\0*"sv},
    Signature{.type = "image/vnd.microsoft.icon", .magic = "\0\0\1\0"sv},
    // audio and video
    Signature{.type = "audio/wav", .magic = "RIFF"sv, .magic2 = "WAVE"sv, .offset2 = 8},
    Signature{.type = "video/x-msvideo", .magic = "RIFF"sv, .magic2 = "AVI "sv, .offset2 = 8},
    Signature{.type = "video/quicktime", .magic = "ftypqt"sv, .offset = 4},
    Signature{.type = "video/mp4", .magic = "ftyp"sv, .offset = 4},
    Signature{.type = "video/webm", .magic = "\x1A\x45\xDF\xA3"sv},
    Signature{.type = "audio/ogg", .magic = "OggS"sv},
    Signature{.type = "audio/flac", .magic = "fLaC"sv},
    Signature{.type = "audio/mpeg", .magic = "ID3"sv},
    Signature{.type = "audio/midi", .magic = "MThd"sv},
    // archives
    Signature{.type = "application/zip", .magic = "PK\3\4"sv},
    Signature{.type = "application/gzip", .magic = "\x1F\x8B"sv},
    Signature{.type = "application/x-bzip2", .magic = "BZh"sv},
    Signature{.type = "application/x-xz", .magic = "\xFD" "7zXZ\0"sv},
    Signature{.type = "application/zstd", .magic = "\x28\xB5\x2F\xFD"sv},
    Signature{.type = "application/x-7z-compressed", .magic = "7z\xBC\xAF\x27\x1C"sv},
    Signature{.type = "application/vnd.rar", .magic = "Rar!\x1A\x07"sv},
    Signature{.type = "application/x-tar", .magic = "ustar"sv, .offset = 257},
    // documents
    Signature{.type = "application/pdf", .magic = "%PDF-"sv},
    Signature{.type = "application/rtf", .magic = R"({\rtf)"sv},
    Signature{.type = "application/postscript", .magic = "%!PS"sv},
    // fonts
    Signature{.type = "font/woff", .magic = "wOFF"sv},
    Signature{.type = "font/woff2", .magic = "wOF2"sv},
    Signature{.type = "font/ttf", .magic = "\0\1\0\0\0"sv},
    Signature{.type = "font/otf", .magic = "OTTO"sv},
    // others
    Signature{.type = "application/wasm", .magic = "\0asm"sv},
};
// clang-format on

bool hasAt(std::string_view bytes, std::size_t offset, std::string_view magic) {
  return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

char toUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
  return text.size() >= upperPrefix.size() &&
         std::ranges::equal(text.substr(0, upperPrefix.size()), upperPrefix,
                            [](char a, char b) { return toUpperAscii(a) == b; });
}

// The opening tags by which browsers recognise an HTML document; each must be followed
// by a space or ">" so that "<BR" does not take "<BRAND" for a tag.
// clang-format off
constexpr std::array kHtmlOpenings{
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,
    "<DIV"sv,           "<FONT"sv, "<TABLE"sv, "<A"sv,     "<STYLE"sv,  "<TITLE"sv,
    "<B"sv,             "<BODY"sv, "<BR"sv,    "<P"sv,     "<!--"sv,
};
// clang-format on

bool isHtml(std::string_view text) {
  return std::ranges::any_of(kHtmlOpenings, [text](std::string_view opening) {
    if (!startsWithIgnoringCase(text, opening) || text.size() == opening.size()) return false;
    const char after = text[opening.size()];
    return after == ' ' || after == '>';
  });
}

std::string_view baseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Takes the next blank-separated word off the front of `line`.
std::string_view takeWord(std::string_view& line) {
  constexpr std::string_view kBlanks = " \t\r";
  line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
  const auto word = line.substr(0, line.find_first_of(kBlanks));
  line.remove_prefix(word.size());
  return word;
}

// "#!/bin/sh", "#!/usr/bin/env bash" and the like.
bool isShellScript(std::string_view bytes) {
  if (!bytes.starts_with("#!")) return false;
  auto line = bytes.substr(2);
  line = line.substr(0, line.find('\n'));
  auto interpreter = baseName(takeWord(line));
  if (interpreter == "env") interpreter = baseName(takeWord(line));
  constexpr std::array kShells{"sh"sv, "bash"sv, "dash"sv, "ksh"sv, "zsh"sv};
  return std::ranges::find(kShells, interpreter) != kShells.end();
}

}  // namespace

std::optional<std::string_view> sniffContentType(std::string_view bytes) {
  for (const auto& signature : kSignatures) {
    if (hasAt(bytes, signature.offset, signature.magic) &&
        hasAt(bytes, signature.offset2, signature.magic2)) {
      return signature.type;
    }
  }
  const auto text = bytes.substr(std::min(bytes.find_first_not_of(" \t\n\f\r"), bytes.size()));
  if (isHtml(text)) return "text/html";
  if (text.starts_with("<?xml")) return "text/xml";
  if (isShellScript(bytes)) return "application/x-sh";
  return std::nullopt;
}

}  // namespace orvalune
