#include "assets.h"
#include "lib.h"

int main() { orvalune::runHost(orvalune::linkedAssets()); }
