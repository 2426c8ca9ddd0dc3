// Holds the names a launch of the host finds its first instance by, as something other
// than a working first instance does, for single_instance_test.sh:
//
//   instance_holder <identifier> name      the mutex only: a name taken by another program
//   instance_holder <identifier> hung      the mutex and the window, whose thread never
//                                          reads its messages: a first instance that hangs
//
// Prints "holding" once it does, then holds until it is killed.

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/single_instance.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: instance_holder <identifier> name|hung\n", stderr);
    return 64;
  }
  const std::string identifier = orvalune::platform::narrow(argv[1]);
  const std::wstring how = argv[2];
  if (CreateMutexW(nullptr, FALSE, orvalune::platform::instanceMutexName(identifier).c_str()) ==
      nullptr) {
    std::fputs("instance_holder: cannot create the mutex\n", stderr);
    return 1;
  }
  if (how == L"hung") {
    const std::wstring className = orvalune::platform::instanceWindowClass(identifier);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassExW(&windowClass) ||
        !CreateWindowExW(0, className.c_str(), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         windowClass.hInstance, nullptr)) {
      std::fputs("instance_holder: cannot create the window\n", stderr);
      return 1;
    }
  } else if (how != L"name") {
    std::fputs("instance_holder: name or hung\n", stderr);
    return 64;
  }
  std::puts("holding");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
