// The shell on Windows: Win32 windows, each filled by the web view layer (webview.h).

#include "platform/platform.h"

// clang-format off
#include <windows.h>
#include <dwmapi.h>
// clang-format on

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"
#include "platform/win32/webview.h"

namespace orvalune::platform {
namespace {

// The executable's icon group (app.rc.in); 32512 is the number Windows itself gives the
// application icon.
constexpr WORD kIconGroup = 32512;

// Not in every SDK's dwmapi.h; Windows 10 20H1 and later read it.
constexpr DWORD kUseImmersiveDarkMode = 20;

constexpr int kLogicalDpi = USER_DEFAULT_SCREEN_DPI;  // 96: one logical pixel, one pixel

struct Shell;

struct IconRelease {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};

// An icon loaded for one window alone (the class's own are shared and never destroyed).
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconRelease>;

// One window of the configuration and what it holds. Destroying it destroys the window,
// whose WM_DESTROY ends the web view first.
struct Window {
  Shell& shell;
  const WindowSettings& settings;
  DWORD style;
  DWORD extendedStyle;
  HWND handle = nullptr;  // until WM_NCDESTROY
  OwnedIcon bigIcon{};
  OwnedIcon smallIcon{};
  std::unique_ptr<WebView> webView{};

  ~Window() {
    if (handle != nullptr) DestroyWindow(handle);
  }
};

// Everything runShell makes, owned here and destroyed before it returns, on every path:
// the windows first (the last member), each with its web view, while the loop's state
// they report to still exists.
struct Shell {
  std::optional<ShellFailure> webViewFailure{};  // the first failure after start
  int openWindows = 0;                           // the loop ends when the last one closes
  std::vector<std::unique_ptr<Window>> windows{};
};

// WebView2 needs a single-threaded apartment on the window's thread: set up once, before
// the first window, and released after the last. S_FALSE (already set up so) is released
// as well; another kind of apartment (RPC_E_CHANGED_MODE) is a failure.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), kLogicalDpi); }

// The outer size of a window whose client area is `inner` logical pixels at `dpi`.
SIZE outerSize(const Window& window, LogicalSize inner, UINT dpi) {
  RECT rect{0, 0, scaled(inner.width, dpi), scaled(inner.height, dpi)};
  AdjustWindowRectExForDpi(&rect, window.style, FALSE, window.extendedStyle, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

OwnedIcon loadIcon(int width, int height) {
  return OwnedIcon(
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconGroup),
                                    IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
}

// The title bar's and the taskbar's icons, each picked by Windows from the icon group's
// images for the window's DPI, so they stay sharp on every monitor.
void setIcons(HWND handle, Window& window) {
  const UINT dpi = GetDpiForWindow(handle);
  OwnedIcon big =
      loadIcon(GetSystemMetricsForDpi(SM_CXICON, dpi), GetSystemMetricsForDpi(SM_CYICON, dpi));
  OwnedIcon small =
      loadIcon(GetSystemMetricsForDpi(SM_CXSMICON, dpi), GetSystemMetricsForDpi(SM_CYSMICON, dpi));
  // Otherwise the class's icons, loaded at start, stay in place.
  if (!big || !small) return;
  SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  // The ones they replace are let go only now that the window no longer shows them.
  window.bigIcon = std::move(big);
  window.smallIcon = std::move(small);
}

// Apps follow the system's setting "AppsUseLightTheme"; light when it was never set.
bool systemUsesLightTheme() {
  DWORD light = 1;
  DWORD size = sizeof light;
  RegGetValueW(HKEY_CURRENT_USER,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return light != 0;
}

// The title bar is the only part of the window the system draws; the page follows the
// setting on its own. A system without dark title bars refuses the attribute, and the bar
// then stays light, which is all it can do.
void followSystemTheme(HWND handle) {
  const BOOL dark = systemUsesLightTheme() ? FALSE : TRUE;
  DwmSetWindowAttribute(handle, kUseImmersiveDarkMode, &dark, sizeof dark);
}

// Centred on the work area of the primary monitor (the screen without the taskbar), as
// large as the settings ask at the window's own DPI.
void place(HWND handle, const Window& window) {
  const UINT dpi = GetDpiForWindow(handle);
  const SIZE size = outerSize(window, window.settings.innerSize, dpi);
  POINT origin{0, 0};
  if (window.settings.centred) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    origin = {area.left + (area.right - area.left - size.cx) / 2,
              area.top + (area.bottom - area.top - size.cy) / 2};
  }
  SetWindowPos(handle, nullptr, origin.x, origin.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    static_cast<Window*>(creation->lpCreateParams)->handle = handle;
  }
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window != nullptr && window->webView != nullptr) {
    window->webView->onWindowMessage(message, wParam, lParam);
  }
  switch (message) {
    case WM_GETMINMAXINFO:
      if (window) {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const UINT dpi = GetDpiForWindow(handle);
        const SIZE least = outerSize(*window, window->settings.minInnerSize, dpi);
        limits.ptMinTrackSize = {least.cx, least.cy};
        if (const auto& most = window->settings.maxInnerSize) {
          const SIZE size = outerSize(*window, *most, dpi);
          limits.ptMaxTrackSize = {size.cx, size.cy};
        }
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // Windows suggests the rectangle that keeps the window's logical size on the new
      // monitor; the minimum follows through WM_GETMINMAXINFO, which reads the new DPI.
      const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (window) setIcons(handle, *window);
      return 0;
    }
    case WM_SETTINGCHANGE:
      if (lParam && lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0) {
        followSystemTheme(handle);
      }
      break;
    case WM_DESTROY:
      if (!window) break;
      // While the window still exists: the web view is closed inside it.
      window->webView.reset();
      window->bigIcon.reset();
      window->smallIcon.reset();
      if (--window->shell.openWindows == 0) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      if (!window) break;
      // No message reaches the Window after this one.
      SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
      window->handle = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

DWORD styleFor(const WindowSettings& settings) {
  DWORD style = settings.decorated ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_THICKFRAME | WS_SYSMENU;
  if (!settings.resizable) style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  if (!settings.maximizable) style &= ~WS_MAXIMIZEBOX;
  if (!settings.minimizable) style &= ~WS_MINIMIZEBOX;
  return style;
}

// Settings without a Win32 counterpart are left to the system: the drop shadow (every
// framed window has one), visibility on all virtual desktops (no public interface), and
// transparency, which only the web view layer could honour.
DWORD extendedStyleFor(const WindowSettings& settings) {
  DWORD style = WS_EX_APPWINDOW;
  if (settings.alwaysOnTop) style |= WS_EX_TOPMOST;
  if (settings.skipTaskbar) style = (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
  if (!settings.focusable) style |= WS_EX_NOACTIVATE;
  return style;
}

std::optional<ShellFailure> registerClass(HINSTANCE instance, const std::wstring& className,
                                          const WindowSettings& settings) {
  // Both sizes from the one icon group, each picked by Windows from the group's images;
  // each window replaces them with those for its own DPI.
  const auto icon = [instance](int width, int height) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconGroup), IMAGE_ICON, width,
                                         height, LR_DEFAULTCOLOR | LR_SHARED));
  };
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | (settings.closable ? 0 : CS_NOCLOSE);
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = icon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Seen until the page paints: the window never flashes white.
  const Rgba& background = settings.background;
  windowClass.hbrBackground =
      CreateSolidBrush(RGB(background.red, background.green, background.blue));
  windowClass.lpszClassName = className.c_str();
  if (!windowClass.hIcon || !windowClass.hIconSm) {
    return ShellFailure{ShellFailure::Stage::WindowSetup,
                        "cannot load the window icon: " + describeError(GetLastError())};
  }
  if (!RegisterClassExW(&windowClass)) {
    return ShellFailure{ShellFailure::Stage::Running,
                        "cannot register the window class: " + describeError(GetLastError())};
  }
  return std::nullopt;
}

std::optional<ShellFailure> openWindow(HINSTANCE instance, const std::wstring& className,
                                       const HostContext& context, Window& window) {
  const WindowSettings& settings = window.settings;
  const UINT systemDpi = GetDpiForSystem();
  const SIZE size = outerSize(window, settings.innerSize, systemDpi);
  HWND handle = CreateWindowExW(
      window.extendedStyle, className.c_str(), widen(settings.title).c_str(), window.style,
      CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, &window);
  if (!handle) {
    return ShellFailure{ShellFailure::Stage::WindowSetup,
                        "cannot create the window \"" + std::string(settings.label) +
                            "\": " + describeError(GetLastError())};
  }
  ++window.shell.openWindows;
  // The window may have opened on a monitor whose DPI differs from the system's.
  place(handle, window);
  setIcons(handle, window);
  followSystemTheme(handle);
  if (settings.contentProtected) SetWindowDisplayAffinity(handle, WDA_MONITOR);
  if (settings.alwaysOnBottom) {
    SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  // The web view fills the window from here on; the window's own background shows until
  // its first page paints. The web view fails after the window opened when the runtime
  // answers late or one of its processes ends: the loop stops, and the first such failure
  // is the run's outcome.
  Shell& shell = window.shell;
  auto attached = attachWebView(handle, context, settings, [&shell](ShellFailure failure) {
    if (!shell.webViewFailure) shell.webViewFailure = std::move(failure);
    PostQuitMessage(0);
  });
  if (auto* failure = std::get_if<ShellFailure>(&attached)) return std::move(*failure);
  window.webView = std::move(std::get<std::unique_ptr<WebView>>(attached));

  if (settings.visible) {
    int show = settings.focused ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
    if (settings.maximized) show = SW_SHOWMAXIMIZED;
    ShowWindow(handle, show);
    if (settings.fullscreen) {
      // Borderless over the whole monitor, the taskbar included.
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor);
      SetWindowLongPtrW(handle, GWL_STYLE, WS_POPUP | WS_VISIBLE);
      const RECT& whole = monitor.rcMonitor;
      SetWindowPos(handle, HWND_TOP, whole.left, whole.top, whole.right - whole.left,
                   whole.bottom - whole.top, SWP_FRAMECHANGED);
    }
    UpdateWindow(handle);
    if (settings.focused) SetForegroundWindow(handle);
  }
  return std::nullopt;
}

}  // namespace

std::variant<int, ShellFailure> runShell(const HostContext& context) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Named by the identifier, so no other program's windows are taken for this one's.
  const std::wstring className = widen(context.config.identifier);

  // Registered once for the configuration's windows, which all share the one procedure.
  const WindowSettings* first = nullptr;
  for (const WindowSettings& settings : context.config.windows) {
    if (settings.createdAtStart && !first) first = &settings;
  }
  if (!first) return 0;

  // Before COM and the web view: a second launch touches neither.
  SingleInstance singleInstance(context.config.identifier);
  if (auto status = singleInstance.handOver()) return *status;

  const ComApartment apartment;
  if (FAILED(apartment.result())) {
    return ShellFailure{ShellFailure::Stage::WindowSetup, "cannot prepare COM for the web view: " +
                                                              describeResult(apartment.result())};
  }
  if (auto failure = registerClass(instance, className, *first)) return *failure;

  // Each window's procedure reads its settings and its Window through pointers, so
  // neither ever moves.
  Shell shell;
  for (const WindowSettings& settings : context.config.windows) {
    if (!settings.createdAtStart) continue;
    shell.windows.push_back(std::unique_ptr<Window>(
        new Window{shell, settings, styleFor(settings), extendedStyleFor(settings)}));
    if (auto failure = openWindow(instance, className, context, *shell.windows.back())) {
      return *failure;
    }
  }

  singleInstance.presentOnLaunch([&shell]() -> HWND {
    return shell.windows.empty() ? nullptr : shell.windows.front()->handle;
  });

  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) {
      return ShellFailure{ShellFailure::Stage::Running,
                          "the message loop failed: " + describeError(GetLastError())};
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (shell.webViewFailure) return *shell.webViewFailure;
  return static_cast<int>(message.wParam);
}

}  // namespace orvalune::platform
