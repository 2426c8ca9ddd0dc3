// orvalune-policy <file>: writes the configured Content-Security-Policy, as
// host/src/config.cpp holds it, to <file>, so that the tests outside C++ (the window
// tests, the browser tests, the Windows tests) check the policy a product has configured
// rather than a copy of its text.

#include <cstdio>
#include <fstream>

#include "config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvalune-policy <file>\n", stderr);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << orvalune::hostConfig().contentSecurityPolicy << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "orvalune-policy: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
