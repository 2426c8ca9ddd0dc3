// Stands in for the system's browser and mail program in the lockdown test: registered in
// the test's wine prefix as the handler of http, https and mailto addresses, it writes the
// address it is given, one a line, to handed-out-<process id>.txt beside itself, and opens
// nothing. A file of its own: the layer hands several addresses out at once, and handlers
// appending to one file under wine can write over each other's lines.

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return 2;
  std::wstring record(self, length);
  record = record.substr(0, record.find_last_of(L"\\/") + 1) + L"handed-out-" +
           std::to_wstring(GetCurrentProcessId()) + L".txt";
  FILE* out = _wfopen(record.c_str(), L"a");
  if (out == nullptr) return 2;
  std::fputws(argc == 2 ? argv[1] : L"(not one argument)", out);
  std::fputws(L"\n", out);
  std::fclose(out);
  return argc == 2 ? 0 : 1;
}
