#include "platform/win32/webview_loader.h"

#include <string>

#include "platform/win32/text.h"

namespace orvalune::platform {
namespace {

constexpr wchar_t kLoaderName[] = L"WebView2Loader.dll";

ShellFailure setupFailure(std::string description) {
  return {ShellFailure::Stage::WindowSetup, std::move(description)};
}

}  // namespace

std::variant<CreateEnvironmentFunction, ShellFailure> loadWebView2Loader() {
  // From the executable's folder, and what it needs itself from there and System32 only:
  // never from the search path, where another program's copy could be found first. Kept
  // loaded for the life of the process: the environment and everything it creates call
  // back into it.
  const HMODULE loader = LoadLibraryExW(
      kLoaderName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (loader == nullptr) {
    return setupFailure("cannot load " + narrow(kLoaderName) + ": " +
                        describeError(GetLastError()));
  }
  const FARPROC create = GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions");
  if (create == nullptr) {
    return setupFailure(narrow(kLoaderName) + " has no CreateCoreWebView2EnvironmentWithOptions: " +
                        describeError(GetLastError()));
  }
  return reinterpret_cast<CreateEnvironmentFunction>(reinterpret_cast<void*>(create));
}

}  // namespace orvalune::platform
