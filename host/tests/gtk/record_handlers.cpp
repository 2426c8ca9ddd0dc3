// Preloaded into a host by the tests that check which script message handlers it registers
// (the page's only way to call the host): every registration is written, one name a line,
// to the file RECORD_HANDLERS names, and then made as asked. It declares WebKitGTK's
// functions itself, so that it links to nothing and the other programs it is preloaded
// into (the web view's own processes) carry no extra library.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Manager = void*;
using Boolean = int;  // gboolean

void record(const char* name) {
  const char* log = std::getenv("RECORD_HANDLERS");
  if (!log) return;
  if (FILE* file = std::fopen(log, "a")) {
    std::fprintf(file, "%s\n", name ? name : "");
    std::fclose(file);
  }
}

template <class Function>
Function next(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

Boolean webkit_user_content_manager_register_script_message_handler(Manager manager,
                                                                    const char* name) {
  record(name);
  using Register = Boolean (*)(Manager, const char*);
  static const auto real =
      next<Register>("webkit_user_content_manager_register_script_message_handler");
  return real(manager, name);
}

Boolean webkit_user_content_manager_register_script_message_handler_in_world(Manager manager,
                                                                             const char* name,
                                                                             const char* world) {
  record(name);
  using Register = Boolean (*)(Manager, const char*, const char*);
  static const auto real =
      next<Register>("webkit_user_content_manager_register_script_message_handler_in_world");
  return real(manager, name, world);
}

Boolean webkit_user_content_manager_register_script_message_handler_with_reply(Manager manager,
                                                                               const char* name,
                                                                               const char* world) {
  record(name);
  using Register = Boolean (*)(Manager, const char*, const char*);
  static const auto real =
      next<Register>("webkit_user_content_manager_register_script_message_handler_with_reply");
  return real(manager, name, world);
}

}  // extern "C"
