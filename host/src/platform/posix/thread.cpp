// runOnNewThread for every platform with POSIX threads: std::thread cannot choose its
// stack size, so this is a pthread.

#include <pthread.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace orvalune::platform {
namespace {

struct ThreadJob {
  std::string name;
  const std::function<void()>& job;
};

// A thread's name is only an aid for debuggers, so a name the system refuses is let go.
void nameCurrentThread(const std::string& name) {
#ifdef __APPLE__
  // Darwin names only the calling thread, up to 63 bytes.
  pthread_setname_np(name.substr(0, 63).c_str());
#else
  // Linux keeps at most 15 characters of a thread's name and refuses a longer one.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#endif
}

void* runJob(void* data) {
  const auto& thread = *static_cast<const ThreadJob*>(data);
  nameCurrentThread(thread.name);
  thread.job();
  return nullptr;
}

}  // namespace

std::optional<ShellFailure> runOnNewThread(std::string_view name, std::size_t stackSize,
                                           const std::function<void()>& job) {
  ThreadJob thread{std::string(name), job};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t handle;
  if (status == 0) status = pthread_create(&handle, &attributes, runJob, &thread);
  pthread_attr_destroy(&attributes);
  if (status != 0) return ShellFailure{ShellFailure::Stage::Running, std::strerror(status)};
  pthread_join(handle, nullptr);
  return std::nullopt;
}

}  // namespace orvalune::platform
