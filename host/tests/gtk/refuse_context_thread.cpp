// Preloaded into the host by failures_test.sh: refuses to start a thread that asks for an
// 8 MiB stack, as the system would when memory runs out. Only the host-context thread asks
// for that size, so the test proves both the size asked for and the failure path.

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  std::size_t stack = 0;
  if (attributes && pthread_attr_getstacksize(attributes, &stack) == 0 && stack == 0x800000) {
    return EAGAIN;
  }
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return create(thread, attributes, start, argument);
}
