// installer-driver.exe <installer> [seconds]: runs an installer with its pages shown and
// goes through it as a user who accepts everything: presses each page's default button
// (I Agree, Install, Close) once it is enabled, and for every message box the installer
// shows prints its title and text and presses OK. Prints the installer's exit status at
// the end. Exit status 0 when the installer ended within the time (default 120 s), 1
// otherwise, after ending it.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/text.h"
#include "window_text.h"

namespace {

struct Windows {
  DWORD process;
  HWND wizard = nullptr;
  HWND box = nullptr;
};

BOOL CALLBACK findWindows(HWND window, LPARAM found) {
  auto& windows = *reinterpret_cast<Windows*>(found);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != windows.process || !IsWindowVisible(window) || classOf(window) != L"#32770") {
    return TRUE;
  }
  // The wizard holds its current page, a dialog of its own; a message box holds none.
  if (FindWindowExW(window, nullptr, L"#32770", nullptr) != nullptr) {
    windows.wizard = window;
  } else {
    windows.box = window;
  }
  return TRUE;
}

void press(HWND button) {
  if (button != nullptr && IsWindowVisible(button) && IsWindowEnabled(button)) {
    SendMessageW(button, BM_CLICK, 0, 0);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: installer-driver <installer> [seconds]\n");
    return 1;
  }
  const int seconds = argc > 2 ? _wtoi(argv[2]) : 120;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION installer{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &installer)) {
    std::fprintf(stderr, "cannot start %s: %s\n", orvalune::platform::narrow(argv[1]).c_str(),
                 orvalune::platform::describeError(GetLastError()).c_str());
    return 1;
  }
  CloseHandle(installer.hThread);

  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (WaitForSingleObject(installer.hProcess, 200) == WAIT_TIMEOUT) {
    if (GetTickCount64() > deadline) {
      TerminateProcess(installer.hProcess, 1);
      std::fprintf(stderr, "the installer still ran after %d s\n", seconds);
      return 1;
    }
    Windows windows{installer.dwProcessId};
    EnumWindows(findWindows, reinterpret_cast<LPARAM>(&windows));
    if (windows.box != nullptr) {
      // A message box keeps its text in a static control with the id 0xFFFF.
      wchar_t text[4096] = {};
      GetDlgItemTextW(windows.box, 0xFFFF, text, 4096);
      std::printf("message box: %s\n%s\nend of message box\n",
                  orvalune::platform::narrow(textOf(windows.box)).c_str(),
                  orvalune::platform::narrow(text).c_str());
      std::fflush(stdout);
      press(GetDlgItem(windows.box, IDOK));
      // Gone before the next look, or it would be read twice; on a busy machine that can
      // take seconds, so the wait ends on the box's going, within the installer's own time.
      while (IsWindow(windows.box) && IsWindowVisible(windows.box) && GetTickCount64() < deadline) {
        Sleep(50);
      }
    } else if (windows.wizard != nullptr) {
      // The wizard keeps its default button, whatever the page calls it, as IDOK; it is
      // disabled while the installation runs.
      press(GetDlgItem(windows.wizard, IDOK));
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(installer.hProcess, &status);
  CloseHandle(installer.hProcess);
  std::printf("exit status: %lu\n", static_cast<unsigned long>(status));
  return 0;
}
