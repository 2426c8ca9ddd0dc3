#include "platform/win32/webview_loader.h"

#include <string_view>
#include <vector>

#include "platform/win32/text.h"

namespace orvalune::platform {
namespace {

constexpr std::wstring_view kLoaderName = L"WebView2Loader.dll";

std::wstring executableFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      std::wstring folder(path.data(), length);
      return folder.substr(0, folder.find_last_of(L"\\/") + 1);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::variant<CreateEnvironmentFunction, std::string> loadWebView2Loader() {
  const std::wstring path = executableFolder() + std::wstring(kLoaderName);
  // Kept loaded for the life of the process: the environment and everything it creates
  // call back into it.
  const HMODULE loader = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (loader == nullptr) {
    return "cannot load " + narrow(path) + ": " + describeError(GetLastError());
  }
  const FARPROC create = GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions");
  if (create == nullptr) {
    return narrow(path) +
           " has no CreateCoreWebView2EnvironmentWithOptions: " + describeError(GetLastError());
  }
  return reinterpret_cast<CreateEnvironmentFunction>(reinterpret_cast<void*>(create));
}

}  // namespace orvalune::platform
