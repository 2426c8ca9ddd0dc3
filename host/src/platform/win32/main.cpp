// The graphical entry point: no console is opened, and the command line is not read.

#include <windows.h>

#include "assets.h"
#include "lib.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  orvalune::runHost(orvalune::linkedAssets());
}
