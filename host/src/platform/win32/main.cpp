// The graphical entry point: no console is opened, and the command line is not read.

#include <windows.h>

#include "lib.h"
#include "platform/win32/failure_dialog.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  orvalune::runHost(orvalune::platform::showFailureDialog);
}
