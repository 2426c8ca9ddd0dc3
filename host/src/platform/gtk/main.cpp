#include "lib.h"
#include "platform/gtk/failure_dialog.h"

int main() { orvalune::runHost(orvalune::platform::showFailureDialog); }
