#pragma once

// The web process, where the page's bytes are parsed and run, confined in WebKitGTK's
// sandbox (bubblewrap): namespaces of its own and a view of the file system without the
// user's files, so a fault of the engine in rendering hostile content reaches neither
// ~/.ssh nor the user's documents.

#include <webkit2/webkit2.h>

#include <string_view>

namespace orvalune::platform {

// Whether bubblewrap can make the sandbox on this machine: a container without the rights
// to make namespaces, or a kernel that forbids them (Ubuntu's AppArmor restriction without
// the program's profile), lets it fail, and a web process that cannot start ends the
// program. Started before the web view's folders are made, so that it runs meanwhile.
class SandboxCheck {
 public:
  SandboxCheck();
  SandboxCheck(const SandboxCheck&) = delete;
  SandboxCheck& operator=(const SandboxCheck&) = delete;
  ~SandboxCheck();

  // Waits for the check; nothing when the sandbox can start, otherwise why it cannot.
  const char* failure();

 private:
  GSubprocess* check_ = nullptr;
  GError* spawnError_ = nullptr;
  bool done_ = false;
  char* failure_ = nullptr;
};

// Turns the sandbox on for every web process of `context`, which must not have started
// one yet, where `check` finds that it can start; where it cannot, says so in one line
// naming `productName` and leaves the web process as it is: the program still runs.
void confineWebProcesses(WebKitWebContext* context, SandboxCheck& check,
                         std::string_view productName);

}  // namespace orvalune::platform
