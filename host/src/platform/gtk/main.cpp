#include "lib.h"

int main() { orvalune::runHost(); }
