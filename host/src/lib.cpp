#include "lib.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/platform.h"

namespace orvalune {
namespace {

constexpr int kFailureStatus = 101;

constexpr std::size_t kContextThreadStack = 0x800000;  // 8 MiB

// The line goes to stderr first, so that it is there however the dialog ends; nobody
// reads stderr of a program started from the desktop's menu, so the user gets the dialog.
[[noreturn]] void fail(std::string_view what, std::string_view description) {
  std::string line(what);
  line.append(": ").append(description);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  platform::showFailure(hostConfig().productName, line);
  std::exit(kFailureStatus);
}

// Joined before anything else runs, so the thread shares nothing while it works.
HostContext buildContextOnItsOwnThread(const AssetTable& assets) {
  std::optional<HostContext> context;
  std::string error;
  const auto notStarted =
      platform::runOnNewThread("host-context", kContextThreadStack, [&context, &error, &assets] {
        try {
          context.emplace(HostContext{hostConfig(), assets, platform::appOrigin()});
        } catch (const std::exception& thrown) {
          error = thrown.what();
        }
      });
  if (notStarted) fail("unable to create thread with 8MiB stack", *notStarted);
  if (!context) fail("failed to create the built-in application context", error);
  return *context;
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
