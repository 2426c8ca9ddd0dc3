// The platform services that need no window on Linux: POSIX threads and the XDG folders.

#include "platform/platform.h"

#include <glib.h>
#include <pthread.h>

#include <cstring>
#include <string>

namespace orvalune::platform {
namespace {

struct ThreadJob {
  std::string name;
  const std::function<void()>& job;
};

void* runJob(void* data) {
  const auto& thread = *static_cast<const ThreadJob*>(data);
  // Linux keeps at most 15 characters of a thread's name and refuses a longer one.
  pthread_setname_np(pthread_self(), thread.name.substr(0, 15).c_str());
  thread.job();
  return nullptr;
}

}  // namespace

// WebKitGTK hands only custom schemes to the application; http addresses go to the network.
std::string_view appOrigin() { return "orvalune://localhost"; }

// std::thread cannot choose its stack size, so this is a pthread.
std::optional<std::string> runOnNewThread(std::string_view name, std::size_t stackSize,
                                          const std::function<void()>& job) {
  ThreadJob thread{std::string(name), job};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t handle;
  if (status == 0) status = pthread_create(&handle, &attributes, runJob, &thread);
  pthread_attr_destroy(&attributes);
  if (status != 0) return std::strerror(status);
  pthread_join(handle, nullptr);
  return std::nullopt;
}

// GLib always determines the user's data folder (it falls back through $HOME and the
// password database), so there is no case in which the engine's default would be kept.
std::optional<std::filesystem::path> webViewDataFolder(std::string_view identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

}  // namespace orvalune::platform
