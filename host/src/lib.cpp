#include "lib.h"

#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/shell.h"

namespace orvalune {
namespace {

constexpr int kFailureStatus = 101;

// std::thread cannot choose its stack size, so the context thread is a pthread.
constexpr std::size_t kContextThreadStack = 0x800000;  // 8 MiB

[[noreturn]] void fail(std::string_view what, std::string_view description) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(description.size()), description.data());
  std::exit(kFailureStatus);
}

struct ContextJob {
  const AssetTable& assets;
  std::optional<HostContext> context;
  std::string error;
};

void* buildContext(void* job) {
  pthread_setname_np(pthread_self(), "host-context");
  auto& contextJob = *static_cast<ContextJob*>(job);
  try {
    contextJob.context.emplace(HostContext{hostConfig(), contextJob.assets});
  } catch (const std::exception& error) {
    contextJob.error = error.what();
  }
  return nullptr;
}

// Joined before anything else runs, so the thread shares nothing while it works.
HostContext buildContextOnItsOwnThread(const AssetTable& assets) {
  ContextJob job{assets, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  if (status == 0) status = pthread_create(&thread, &attributes, buildContext, &job);
  pthread_attr_destroy(&attributes);
  if (status != 0) fail("unable to create thread with 8MiB stack", std::strerror(status));
  pthread_join(thread, nullptr);
  if (!job.context) fail("failed to create the built-in application context", job.error);
  return *job.context;
}

}  // namespace

void runHost() {
  const HostContext context = buildContextOnItsOwnThread(embeddedAssets());
  const auto outcome = platform::runShell(context);
  if (const auto* failure = std::get_if<platform::ShellFailure>(&outcome)) {
    if (failure->stage == platform::ShellFailure::Stage::WindowSetup) {
      fail("Failed to setup app", failure->description);
    }
    fail("error while running " + std::string(context.config.productName), failure->description);
  }
  std::exit(std::get<int>(outcome));
}

}  // namespace orvalune
