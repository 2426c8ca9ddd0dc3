#include "platform/win32/system_message.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/utf16.h"

namespace orvalune::platform {

std::string systemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  LocalFree(text);
  // One line: the system ends its texts with a full stop and a line break.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lx", code);
  return message.empty() ? std::string(hex) : toUtf8(message) + " (" + hex + ")";
}

}  // namespace orvalune::platform
