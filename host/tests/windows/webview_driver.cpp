// Drives the host's window and the stand-in runtime of fake_webview2_loader.cpp from
// outside, as the user and the runtime would, for webview_setup_test.sh.
//
//   webview_driver <class> minimize|restore   the window's own minimise and restore
//   webview_driver <class> fail-browser       the stand-in runtime reports its browser
//                                             process as failed
//
// Ends with status 2 when the window or the stand-in runtime cannot be found.

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: webview_driver <class> minimize|restore|fail-browser\n", stderr);
    return 2;
  }
  const std::wstring command = argv[2];
  if (command == L"fail-browser") {
    const HWND runtime = FindWindowExW(HWND_MESSAGE, nullptr, L"OrvaluneFakeWebView2", nullptr);
    if (runtime == nullptr) return 2;
    PostMessageW(runtime, WM_APP + 4, 0, 0);
    return 0;
  }
  const HWND window = FindWindowW(argv[1], nullptr);
  if (window == nullptr) return 2;
  // Through the system menu's commands, as the title bar's buttons send them.
  const WPARAM action = command == L"minimize" ? SC_MINIMIZE : SC_RESTORE;
  SendMessageW(window, WM_SYSCOMMAND, action, 0);
  return 0;
}
