#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/text.h"

namespace orvalune::platform {

void showFailureDialog(std::string_view productName, std::string_view line) {
  const std::wstring text =
      widen(std::string(productName) + " stopped because of an error.\n\n" + std::string(line));
  // The last window posted a quit as it closed, after the loop had ended; left in the
  // queue, it would end the dialog's own loop before the user saw it.
  MSG quit;
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  // No owner: the window, if one was made, is gone by now. In front of other programs,
  // since the user may be looking at one of them while the program starts.
  MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace orvalune::platform
