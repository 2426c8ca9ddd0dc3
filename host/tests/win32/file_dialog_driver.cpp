// file-dialog-driver.exe <seconds> <path>|cancel: waits for a file dialog of another program
// (a visible #32770 window with a file-name field), prints its title, the name it suggests
// and the window class of its owner, then answers it as a user does: the path written into
// the name field and the dialog's OK pressed, or Cancel pressed. Exit status 0 when it found
// one, 1 when none appeared in time.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/text.h"
#include "window_text.h"

namespace {

// The dialog's own name field: the first visible edit that is its direct child (the folder
// view inside it has edits of its own, deeper down).
HWND nameFieldOf(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (classOf(child) == L"Edit" && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

struct Found {
  DWORD self;
  HWND dialog = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found.self || classOf(window) != L"#32770" || !IsWindowVisible(window) ||
      nameFieldOf(window) == nullptr) {
    return TRUE;
  }
  found.dialog = window;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: file-dialog-driver <seconds> <path>|cancel\n");
    return 2;
  }
  const ULONGLONG deadline = GetTickCount64() + std::strtoull(argv[1], nullptr, 10) * 1000;
  Found found{GetCurrentProcessId()};
  while (found.dialog == nullptr && GetTickCount64() < deadline) {
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&found));
    if (found.dialog == nullptr) Sleep(100);
  }
  if (found.dialog == nullptr) {
    std::fprintf(stderr, "no file dialog appeared within %s s\n", argv[1]);
    return 1;
  }
  const HWND dialog = found.dialog;
  const HWND field = nameFieldOf(dialog);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  std::printf("title: %s\nname: %s\nowner: %s\n",
              orvalune::platform::narrow(textOf(dialog)).c_str(),
              orvalune::platform::narrow(textOf(field)).c_str(),
              owner != nullptr ? orvalune::platform::narrow(classOf(owner)).c_str() : "none");
  std::fflush(stdout);

  const std::string answer = argv[2];
  const int button = answer == "cancel" ? IDCANCEL : IDOK;
  if (button == IDOK) {
    SendMessageW(field, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(orvalune::platform::widen(answer).c_str()));
  }
  pressButton(dialog, button);
  return 0;
}
