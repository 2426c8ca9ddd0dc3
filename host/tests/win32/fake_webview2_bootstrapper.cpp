// A stand-in for Microsoft's WebView2 bootstrapper (MicrosoftEdgeWebview2Setup.exe) in the
// installer's tests; never shipped. It appends the arguments it was given, as one line, to
// the file named by BOOTSTRAPPER_RECORD. Given the documented silent arguments, and only
// them ("/silent /install"), it does what the real one does when run without elevation:
// it installs the runtime for the current user, which registers its version with the
// runtime's updater (HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-...}, "pv").
// With BOOTSTRAPPER_OUTCOME=offline it installs nothing and ends with an error code, as a
// download that cannot reach its server would. Either way it takes a second first, so an
// installer that does not wait for it finds nothing.

#include <windows.h>

#include <cstdio>
#include <cwchar>

// Plain Win32 and C, no C++ library: the program stays small, so that the tests can pad it
// with incompressible bytes to the size of Microsoft's and measure the installer honestly.

namespace {

constexpr wchar_t kClientKey[] =
    L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kVersion[] = L"131.0.2903.70";
constexpr int kOffline = static_cast<int>(0x80072EE7);       // WININET_E_NAME_NOT_RESOLVED
constexpr int kBadArguments = static_cast<int>(0x80070057);  // E_INVALIDARG

// Whether the environment variable holds the value.
bool environmentIs(const wchar_t* name, const wchar_t* value) {
  wchar_t actual[64] = {};
  const DWORD length = GetEnvironmentVariableW(name, actual, 64);
  return length > 0 && length < 64 && std::wcscmp(actual, value) == 0;
}

// What followed the program's name on its command line, as the program was given it.
const wchar_t* arguments() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    line = std::wcschr(line + 1, L'"');
    line = line != nullptr ? line + 1 : L"";
  } else {
    while (*line != L'\0' && *line != L' ') ++line;
  }
  while (*line == L' ') ++line;
  return line;
}

void record(const wchar_t* text) {
  wchar_t path[1024] = {};
  const DWORD length = GetEnvironmentVariableW(L"BOOTSTRAPPER_RECORD", path, 1024);
  if (length == 0 || length >= 1024) return;
  FILE* file = _wfopen(path, L"ab");
  if (file == nullptr) return;
  for (const wchar_t* c = text; *c != L'\0'; ++c)
    std::fputc(*c < 0x80 ? static_cast<char>(*c) : '?', file);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const wchar_t* given = arguments();
  record(given);
  Sleep(1000);
  if (std::wcscmp(given, L"/silent /install") != 0) return kBadArguments;
  if (environmentIs(L"BOOTSTRAPPER_OUTCOME", L"offline")) return kOffline;

  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kClientKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return 1;
  }
  const auto bytes = static_cast<DWORD>(sizeof kVersion);
  const LSTATUS status =
      RegSetValueExW(key, L"pv", 0, REG_SZ, reinterpret_cast<const BYTE*>(kVersion), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : 1;
}
