#include "platform/win32/single_instance.h"

#include <utility>

namespace orvalune::platform {
namespace {

// How long a second launch looks for the first one's window while the first is still
// starting, and how long it waits for its answer.
constexpr DWORD kFindFor = 5000;
constexpr DWORD kFindEvery = 100;
constexpr UINT kAnswerWithin = 5000;

// Posted by the first instance to itself, so the window comes forward after the second
// launch's message has returned: the second waits inside SendMessage until then, and the
// restore and activation send messages of their own, to the window and its web view.
constexpr UINT kPresent = WM_APP + 1;

bool sendLaunch(HWND first) {
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  // Windows lets a process take the foreground only when the one in front allows it; this
  // launch was just started by the user, so it may.
  AllowSetForegroundWindow(firstProcess);
  LaunchMessage launch{kLaunchVersion};
  COPYDATASTRUCT data{kLaunchMarker, sizeof launch, &launch};
  DWORD_PTR answer = 0;
  const LRESULT sent = SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                           SMTO_ABORTIFHUNG, kAnswerWithin, &answer);
  return sent != 0 && answer == static_cast<DWORD_PTR>(kLaunchTaken);
}

}  // namespace

SingleInstance::SingleInstance(std::string_view identifier)
    : mutexName_(instanceMutexName(identifier)), className_(instanceWindowClass(identifier)) {}

SingleInstance::~SingleInstance() {
  if (messageWindow_ != nullptr) DestroyWindow(messageWindow_);
  UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

std::optional<int> SingleInstance::handOver() {
  mutex_ = CreateMutexW(nullptr, FALSE, mutexName_.c_str());
  // Without the name there is nothing to find another instance by: start alone.
  if (mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  const ULONGLONG until = GetTickCount64() + kFindFor;
  for (;;) {
    if (HWND first = FindWindowExW(HWND_MESSAGE, nullptr, className_.c_str(), nullptr)) {
      if (sendLaunch(first)) return 0;
      return std::nullopt;
    }
    if (GetTickCount64() >= until) return std::nullopt;
    Sleep(kFindEvery);
  }
}

void SingleInstance::presentOnLaunch(std::function<HWND()> window) {
  window_ = std::move(window);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = className_.c_str();
  // Without it later launches find no one and open windows of their own, as before.
  if (!RegisterClassExW(&windowClass)) return;
  messageWindow_ = CreateWindowExW(0, className_.c_str(), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, instance, this);
}

LRESULT CALLBACK SingleInstance::procedure(HWND handle, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  const auto* self =
      reinterpret_cast<const SingleInstance*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data == nullptr || data->dwData != kLaunchMarker ||
          data->cbData != sizeof(LaunchMessage) || data->lpData == nullptr) {
        return FALSE;
      }
      LaunchMessage launch{};
      CopyMemory(&launch, data->lpData, sizeof launch);
      if (launch.version != kLaunchVersion) return FALSE;
      PostMessageW(handle, kPresent, 0, 0);
      return kLaunchTaken;
    }
    case kPresent:
      if (self != nullptr) self->present();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

void SingleInstance::present() const {
  HWND window = window_ ? window_() : nullptr;
  if (window == nullptr) return;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  // Its page hears of it, when the product lists the event (web_messages.cpp).
  PostMessageW(window, kLaunchedAgain, 0, 0);
}

}  // namespace orvalune::platform
