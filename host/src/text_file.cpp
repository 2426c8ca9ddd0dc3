#include "text_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "text.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace orvalune {
namespace {

#ifdef _WIN32
int openNew(const std::filesystem::path& path) {
  int descriptor = -1;
  _wsopen_s(&descriptor, path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW,
            _S_IREAD | _S_IWRITE);
  return descriptor;
}
bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1U << 20));
    const int written = _write(descriptor, bytes.data(), chunk);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
bool flushToDisk(int descriptor) { return _commit(descriptor) == 0; }
bool closeFile(int descriptor) { return _close(descriptor) == 0; }
bool replaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
#else
int openNew(const std::filesystem::path& path) {
  // 0666 before the umask, as any new file of the user's: the temporary file becomes it.
  return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
}
bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
bool flushToDisk(int descriptor) { return ::fsync(descriptor) == 0; }
bool closeFile(int descriptor) { return ::close(descriptor) == 0; }
bool replaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

// A name beside the target no other writer picks: hidden, and with random letters, so two
// saves of one file at once each have their own.
std::filesystem::path temporaryBeside(const std::filesystem::path& path, std::mt19937_64& random) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(10, 'a');
  for (auto& letter : suffix) letter = kLetters[random() % kLetters.size()];
  auto name = std::filesystem::path(".").concat(path.filename().native());
  name += std::filesystem::path("." + suffix + ".tmp").native();
  return path.parent_path() / name;
}

}  // namespace

bool writeTextAtomically(const std::filesystem::path& path, std::string_view text) {
  // Seeded once per thread rather than from the system's source of randomness at every
  // save: the names need only differ, and O_EXCL keeps two writers apart when they do not.
  thread_local std::mt19937_64 random(std::random_device{}());
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 8 && descriptor < 0; ++attempt) {
    temporary = temporaryBeside(path, random);
    descriptor = openNew(temporary);
    if (descriptor < 0 && errno != EEXIST) return false;
  }
  if (descriptor < 0) return false;
  const bool written = writeAll(descriptor, text) && flushToDisk(descriptor);
  const bool closed = closeFile(descriptor);
  if (written && closed && replaceWith(temporary, path)) return true;
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return false;
}

std::variant<std::string, TextFileError> readTextFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return TextFileError::Failed;
  // Read one byte past the limit rather than trust a size asked beforehand: the file may
  // grow in between, and a device or pipe has no size.
  std::string bytes(maxBytes + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) return TextFileError::Failed;
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (bytes.size() > maxBytes) return TextFileError::TooLarge;
  if (!isUtf8(bytes)) return TextFileError::NotText;
  return bytes;
}

}  // namespace orvalune
