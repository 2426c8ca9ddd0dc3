// Drives the host's window and the stand-in runtime of fake_webview2_loader.cpp from
// outside, as the user and the runtime would, for webview_setup_test.sh.
//
//   webview_driver <class> minimize|restore   the window's own minimise and restore
//   webview_driver <class> switch-back        another window comes to the front, then the
//                                             host's again, as Alt+Tab there and back does
//   webview_driver <class> fail-browser       the stand-in runtime reports its browser
//                                             process as failed
//   webview_driver <class> raise              the stand-in runtime raises the events of
//                                             the cases in its FAKE_WEBVIEW2_EVENTS file
//
// Ends with status 2 when the window or the stand-in runtime cannot be found.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Lets the windows of this thread take the messages the switch sends them, until done()
// or for the given time.
template <typename Done>
void pumpUntil(DWORD milliseconds, Done done) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!done() && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}
void pumpFor(DWORD milliseconds) {
  pumpUntil(milliseconds, [] { return false; });
}
// In front once the system says so, however long a busy machine takes to get there.
bool cameToFront(HWND window) {
  pumpUntil(60000, [window] { return GetForegroundWindow() == window; });
  return GetForegroundWindow() == window;
}

int switchAwayAndBack(HWND host) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"OrvaluneOtherWindow";
  RegisterClassExW(&windowClass);
  const HWND other =
      CreateWindowExW(0, windowClass.lpszClassName, L"another program", WS_OVERLAPPEDWINDOW, 0, 0,
                      200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (other == nullptr) return 2;
  ShowWindow(other, SW_SHOWNORMAL);
  SetForegroundWindow(other);
  const bool away = cameToFront(other);
  // A moment in front, as a user's switch has, for the host to hear that it lost the front.
  pumpFor(500);
  SetForegroundWindow(host);
  cameToFront(host);
  pumpFor(500);
  DestroyWindow(other);
  if (!away) {
    std::fputs("webview_driver: the other window never came to the front\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: webview_driver <class> minimize|restore|switch-back|fail-browser|raise\n",
               stderr);
    return 2;
  }
  const std::wstring command = argv[2];
  if (command == L"fail-browser" || command == L"raise") {
    const HWND runtime = FindWindowExW(HWND_MESSAGE, nullptr, L"OrvaluneFakeWebView2", nullptr);
    if (runtime == nullptr) return 2;
    PostMessageW(runtime, command == L"raise" ? WM_APP + 6 : WM_APP + 4, 0, 0);
    return 0;
  }
  const HWND window = FindWindowW(argv[1], nullptr);
  if (window == nullptr) return 2;
  if (command == L"switch-back") return switchAwayAndBack(window);
  // Through the system menu's commands, as the title bar's buttons send them.
  const WPARAM action = command == L"minimize" ? SC_MINIMIZE : SC_RESTORE;
  SendMessageW(window, WM_SYSCOMMAND, action, 0);
  return 0;
}
