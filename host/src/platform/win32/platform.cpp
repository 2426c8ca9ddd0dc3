// The platform services that need no window on Windows: native threads and the user's
// local application-data folder.

#include "platform/platform.h"

// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/win32/text.h"

namespace orvalune::platform {
namespace {

struct ThreadJob {
  std::wstring name;
  const std::function<void()>& job;
};

// Looked up at run time: kernel32 has it only from Windows 10 1607, and a thread's name is
// only an aid for debuggers.
void nameCurrentThread(const std::wstring& name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto setDescription = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (setDescription) setDescription(GetCurrentThread(), name.c_str());
}

DWORD WINAPI runJob(void* data) {
  const auto& thread = *static_cast<const ThreadJob*>(data);
  nameCurrentThread(thread.name);
  thread.job();
  return 0;
}

}  // namespace

// WebView2 hands the application the requests it would otherwise send to the network, and
// the responder answers every one of this origin (a 500 where nothing better can be made):
// the reserved .localhost name, the loopback address, is never asked.
std::string_view appOrigin() { return "http://orvalune.localhost"; }

// Without STACK_SIZE_PARAM_IS_A_RESERVATION the size would be the memory committed at
// once; the thread needs the room, not the memory.
std::optional<ShellFailure> runOnNewThread(std::string_view name, std::size_t stackSize,
                                           const std::function<void()>& job) {
  ThreadJob thread{widen(name), job};
  HANDLE handle =
      CreateThread(nullptr, stackSize, runJob, &thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!handle) return ShellFailure{ShellFailure::Stage::Running, describeError(GetLastError())};
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  return std::nullopt;
}

std::optional<std::filesystem::path> webViewDataFolder(std::string_view identifier) {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &found);
  // Freed whether the call succeeded or not, as its reference asks.
  const CoTaskString localAppData(found);
  if (FAILED(result) || !localAppData || !*localAppData) return std::nullopt;
  return std::filesystem::path(localAppData.get()) / widen(identifier);
}

}  // namespace orvalune::platform
