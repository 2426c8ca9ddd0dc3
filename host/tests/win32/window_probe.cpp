// Reads and drives the host's window through Win32, as Windows itself sees it, for the
// window tests (window_test.sh). Wine does not publish everything to X (the minimum size
// among it), so these facts are taken from the source. The icons are read from X instead:
// wine answers no WM_GETICON from another process.
//
//   window_probe <class> describe        waits for the window, prints key=value lines
//   window_probe <class> resize <w> <h>  asks for a client area of w x h physical pixels,
//                                        prints the client size the window then has
//   window_probe <class> close           sends WM_CLOSE, as the close button does
//   window_probe desktop                 returns once wine's desktop runs on this display
//                                        and a window can be made on it
//
// Ends with status 2 when no visible window of the class shows within two minutes.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  const wchar_t* className;
  HWND found = nullptr;
  int count = 0;
};

BOOL CALLBACK visit(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t name[256];
  if (IsWindowVisible(window) && GetClassNameW(window, name, 256) &&
      std::wcscmp(name, search.className) == 0) {
    if (!search.found) search.found = window;
    ++search.count;
  }
  return TRUE;
}

// Until a clock's deadline, not for a number of tries: on a busy machine each try takes
// longer, and a window that takes its time to open is not a failure.
Search findWindows(const wchar_t* className) {
  const ULONGLONG deadline = GetTickCount64() + 120000;
  for (;;) {
    Search search{className};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount64() >= deadline) return search;
    Sleep(100);
  }
}

std::string utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.resize(result.size() - 1);
  return result;
}

SIZE clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

void describe(HWND window, int count) {
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  RECT outer{};
  GetWindowRect(window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const SIZE client = clientSize(window);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  std::printf("windows=%d\n", count);
  std::printf("title=%s\n", utf8(title).c_str());
  std::printf("dpi=%u\n", GetDpiForWindow(window));
  std::printf("client=%ldx%ld\n", client.cx, client.cy);
  std::printf("window=%ld,%ld,%ld,%ld\n", outer.left, outer.top, outer.right, outer.bottom);
  std::printf("work=%ld,%ld,%ld,%ld\n", work.left, work.top, work.right, work.bottom);
  const HWND front = GetForegroundWindow();
  std::printf("foreground=%d\n", front == window);
  // What is in front instead, for a failure's message: a class name, or none.
  wchar_t frontClass[256] = L"";
  if (front != nullptr) GetClassNameW(front, frontClass, 256);
  std::printf("foreground_class=%s\n", front != nullptr ? utf8(frontClass).c_str() : "(none)");
  std::printf("resizable=%d\n", (style & WS_THICKFRAME) != 0);
  std::printf("maximizable=%d\n", (style & WS_MAXIMIZEBOX) != 0);
  std::printf("minimizable=%d\n", (style & WS_MINIMIZEBOX) != 0);
  std::printf("minimized=%d\n", IsIconic(window) ? 1 : 0);
}

// SetWindowPos goes through WM_GETMINMAXINFO, as a drag of the frame does.
void resize(HWND window, int width, int height) {
  RECT rect{0, 0, width, height};
  AdjustWindowRectExForDpi(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                           GetDpiForWindow(window));
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const SIZE client = clientSize(window);
  std::printf("client=%ldx%ld\n", client.cx, client.cy);
}

// Status 3, saying why on stderr, when the desktop cannot hold a window: a crash of wine as
// it started has been seen to leave a desktop on which the program then could not make its
// window ("Invalid window handle").
int waitForDesktop() {
  const HWND desktop = GetDesktopWindow();
  if (desktop == nullptr) {
    std::fputs("window_probe: wine gave no desktop window\n", stderr);
    return 3;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(desktop, &processId);
  if (processId != GetCurrentProcessId()) {
    const HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
      std::fprintf(stderr, "window_probe: the desktop's process (%lu) is gone\n", processId);
      return 3;
    }
    // No WaitForInputIdle here: wine answers it with WAIT_FAILED at once, so it waits for
    // nothing; the window made below is what shows the desktop ready.
    CloseHandle(process);
  }
  // What the program will do first on this desktop: make a top-level window. Never shown:
  // with a shown one, the desktop itself was once found in front of the test's window.
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 8, 8,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "window_probe: no window can be made on wine's desktop (error %lu)\n",
                 GetLastError());
    return 3;
  }
  DestroyWindow(window);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Sizes in physical pixels, whatever the DPI: the probe must not be scaled itself.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // Wine runs its desktop (explorer.exe /desktop) per X display, started by the first
  // program that asks for it; while it starts, it can take the foreground from a window
  // that has just opened. This asks for the desktop window, checks that its process runs
  // and that a window can be made on it.
  if (argc == 2 && std::wstring(argv[1]) == L"desktop") return waitForDesktop();
  if (argc < 3) {
    std::fputs("usage: window_probe <class> describe | resize <w> <h> | close | desktop\n", stderr);
    return 64;
  }
  const Search search = findWindows(argv[1]);
  if (!search.found) {
    std::fprintf(stderr, "window_probe: no visible window of class %s\n", utf8(argv[1]).c_str());
    return 2;
  }
  const std::wstring command = argv[2];
  if (command == L"describe") {
    describe(search.found, search.count);
  } else if (command == L"resize" && argc == 5) {
    resize(search.found, _wtoi(argv[3]), _wtoi(argv[4]));
  } else if (command == L"close") {
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  } else {
    std::fputs("window_probe: unknown command\n", stderr);
    return 64;
  }
  return 0;
}
