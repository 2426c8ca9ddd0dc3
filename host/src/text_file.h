#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace orvalune {

enum class TextFileError { TooLarge, NotText, Failed };

// Replaces `path` with `text` or leaves it as it was: the bytes go to a new file beside it,
// are flushed to the disk and only then renamed over it, so a full disk, a killed process
// or a folder that refuses writing never leaves half a file. True when the text is there.
bool writeTextAtomically(const std::filesystem::path& path, std::string_view text);

// The whole file, when it is at most `maxBytes` long and UTF-8.
std::variant<std::string, TextFileError> readTextFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes);

}  // namespace orvalune
