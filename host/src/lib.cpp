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

// The same room for building the context on every system, whatever each gives its main
// thread (1 MiB on Windows, 8 MiB on most Linux systems).
constexpr std::size_t kContextThreadStack = 0x800000;  // 8 MiB

// The line first, so that it is written whatever showing it does; then the user sees it,
// unless the platform has shown the failure in words of its own already.
[[noreturn]] void fail(std::string_view what, std::string_view description, bool shown = false) {
  const std::string line = std::string(what) + ": " + std::string(description);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (!shown) platform::showFailureDialog(hostConfig().productName, line);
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
  if (notStarted) {
    fail("unable to create thread with 8MiB stack", notStarted->description);
  }
  if (!context) fail("failed to create the built-in application context", error);
  return *context;
}

}  // namespace

void runHost(const AssetTable& assets) {
  const HostContext context = buildContextOnItsOwnThread(assets);
  const auto outcome = platform::runShell(context);
  if (const auto* failure = std::get_if<platform::ShellFailure>(&outcome)) {
    if (failure->stage == platform::ShellFailure::Stage::WindowSetup) {
      fail("Failed to setup app", failure->description, failure->shown);
    }
    fail("error while running " + std::string(context.config.productName), failure->description,
         failure->shown);
  }
  std::exit(std::get<int>(outcome));
}

}  // namespace orvalune
