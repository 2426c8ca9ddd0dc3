#pragma once

// What the tests' small Win32 drivers read of a window they look for, and how they press a
// dialog's button.

#include <windows.h>

#include <string>

inline std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::wstring classOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// Presses `button` of `dialog` as the user would: a click on it, or the command it sends
// where the dialog shows no such button.
inline void pressButton(HWND dialog, int button) {
  if (const HWND pressed = GetDlgItem(dialog, button)) {
    SendMessageW(pressed, BM_CLICK, 0, 0);
  } else {
    PostMessageW(dialog, WM_COMMAND, button, 0);
  }
}
