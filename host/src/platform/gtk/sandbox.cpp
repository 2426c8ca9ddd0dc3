#include "platform/gtk/sandbox.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gtk/probe.h"

namespace orvalune::platform {
namespace {

// The sandbox's one switch. A product that turns it off (for a web process that must open
// a device or a folder the sandbox does not show it) gives the page's engine the user's
// whole reach: every file the user may read, the network, and the user's other processes,
// for whatever a crafted page or file can make of a fault in the engine.
constexpr bool kConfineWebProcess = true;

bool confining() {
  if (probeSkipsSandbox()) return false;
  return kConfineWebProcess;
}

// The program WebKitGTK runs the web process under, by the path it was built with, and the
// same trial run the engine makes of it inside the containers it knows; the engine makes
// it nowhere else, and a bubblewrap that cannot make its namespaces there leaves a web
// process that never starts.
// clang-format off
constexpr const char* kCheck[] = {"/usr/bin/bwrap",
                                  "--ro-bind", "/", "/",
                                  "--proc", "/proc",
                                  "--dev", "/dev",
                                  "--unshare-all",
                                  "true", nullptr};
// clang-format on

// Its first line only, which names the cause (bubblewrap writes one line per failure).
std::string firstLine(const char* text) {
  std::string line(text != nullptr ? text : "");
  line.erase(0, line.find_first_not_of(" \t\n"));
  line.erase(std::min(line.find('\n'), line.size()));
  return line;
}

}  // namespace

SandboxCheck::SandboxCheck() {
  if (!confining()) return;
  check_ = g_subprocess_newv(kCheck,
                             static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                           G_SUBPROCESS_FLAGS_STDERR_PIPE),
                             &spawnError_);
}

SandboxCheck::~SandboxCheck() {
  if (check_ != nullptr) {
    if (!done_) {
      g_subprocess_force_exit(check_);
      g_subprocess_wait(check_, nullptr, nullptr);
    }
    g_object_unref(check_);
  }
  if (spawnError_ != nullptr) g_error_free(spawnError_);
  g_free(failure_);
}

const char* SandboxCheck::failure() {
  if (done_ || !confining()) return failure_;
  done_ = true;
  if (check_ == nullptr) {
    failure_ = g_strdup_printf("cannot run %s: %s", kCheck[0], spawnError_->message);
    return failure_;
  }
  g_autofree char* errors = nullptr;
  g_autoptr(GError) error = nullptr;
  if (!g_subprocess_communicate_utf8(check_, nullptr, nullptr, nullptr, &errors, &error)) {
    failure_ = g_strdup_printf("cannot run %s: %s", kCheck[0], error->message);
  } else if (!g_subprocess_get_successful(check_)) {
    std::string reason = firstLine(errors);
    if (reason.empty()) {
      reason = g_subprocess_get_if_exited(check_)
                   ? "it ended with status " + std::to_string(g_subprocess_get_exit_status(check_))
                   : "it was ended by signal " + std::to_string(g_subprocess_get_term_sig(check_));
    }
    failure_ = g_strdup_printf("%s cannot make the sandbox here (%s)", kCheck[0], reason.c_str());
  }
  return failure_;
}

void confineWebProcesses(WebKitWebContext* context, SandboxCheck& check,
                         std::string_view productName) {
  if (!confining()) return;
  if (const char* failure = check.failure()) {
    // A program that does not start protects nobody: it runs as the engine would without
    // the sandbox, and says so where its messages are read.
    std::fprintf(stderr, "%.*s: the web view runs without its sandbox: %s\n",
                 static_cast<int>(productName.size()), productName.data(), failure);
    std::fflush(stderr);
    return;
  }
  // Nothing is added to what the sandbox shows the web process
  // (webkit_web_context_add_path_to_sandbox): the page reads nothing from disk, every file
  // it loads comes from the program through its scheme, and its stored data is kept by the
  // engine's network process, outside the sandbox.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
}

}  // namespace orvalune::platform
