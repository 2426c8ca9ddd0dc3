// dismiss-dialog.exe [seconds]: waits for a message box (a visible #32770 window) of
// another program, prints its title and text as the user reads them, and presses its
// button. Exit status 0 when it found one, 1 when none appeared in time (default 60 s).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/text.h"
#include "window_text.h"

namespace {

BOOL CALLBACK findBox(HWND window, LPARAM found) {
  if (classOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  HWND box = nullptr;
  while (box == nullptr && GetTickCount64() < deadline) {
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) Sleep(100);
  }
  if (box == nullptr) {
    std::fprintf(stderr, "no message box appeared within %d s\n", seconds);
    return 1;
  }
  // A message box keeps its text in a static control with the id 0xFFFF.
  wchar_t text[4096] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 4096);
  std::printf("title: %s\ntext: %s\n", orvalune::platform::narrow(textOf(box)).c_str(),
              orvalune::platform::narrow(text).c_str());
  std::fflush(stdout);

  // Pressed as the user would: the box's one button, OK.
  pressButton(box, IDOK);
  return 0;
}
