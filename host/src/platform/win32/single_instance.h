#pragma once

// One instance of the program per user session: a second launch hands itself to the first,
// whose window comes forward, instead of opening a second board beside the first one (and a
// second web view on the same data folder, which WebView2 shares only between identical
// environments).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/text.h"

namespace orvalune::platform {

// The names another launch finds the first by, in the session's own namespace (Local\),
// so another user's copy on the same machine never answers for this one.
inline std::wstring instanceMutexName(std::string_view identifier) {
  return L"Local\\" + widen(identifier) + L".instance";
}
inline std::wstring instanceWindowClass(std::string_view identifier) {
  return widen(identifier) + L".instance";
}

// What a second launch sends in WM_COPYDATA: a marker in dwData and this, nothing else (the
// program reads no argument). A message of another size or marker is not a launch.
constexpr ULONG_PTR kLaunchMarker = 0x4C41554E;  // "LAUN"
struct LaunchMessage {
  std::uint32_t version;
};
constexpr std::uint32_t kLaunchVersion = 1;
constexpr LRESULT kLaunchTaken = 1;  // the first instance's answer
// Posted to the window a later launch brought forward, for its page to hear of it.
constexpr UINT kLaunchedAgain = WM_APP + 0x102;

class SingleInstance {
 public:
  explicit SingleInstance(std::string_view identifier);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // The status to end with once this launch has been handed to the instance that runs
  // already; nothing when this process is the first, or when the one holding the name does
  // not answer (a first instance that hangs, a name taken by another program): then this
  // launch starts as if alone.
  std::optional<int> handOver();

  // Opens the window later launches find this one by; each of them brings forward the
  // window `window` gives, none while it gives nullptr.
  void presentOnLaunch(std::function<HWND()> window);

 private:
  static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  void present() const;

  std::wstring mutexName_;
  std::wstring className_;
  HANDLE mutex_ = nullptr;
  HWND messageWindow_ = nullptr;
  std::function<HWND()> window_{};
};

}  // namespace orvalune::platform
