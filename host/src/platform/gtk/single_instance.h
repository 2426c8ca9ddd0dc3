#pragma once

// One instance of the program per user session: a second launch hands itself to the first,
// whose window comes forward, instead of opening a second board beside the first one (and a
// second web process writing the same local storage).

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvalune::platform {

class SingleInstance {
 public:
  // Registers the program on the session bus under `identifier`, its application id. Needs
  // GTK initialised: the toolkit's application ends the process where it cannot open the
  // display.
  explicit SingleInstance(std::string_view identifier);
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // The status to end with once this launch has been handed to the instance that runs
  // already; nothing when this process is the first, or when there is no session bus to
  // find another by (then every launch runs alone, as the line on stderr says).
  std::optional<int> handOver();

  // What a later launch brings forward in this, the first, instance: the window `window`
  // gives, none while it gives nullptr; `launched` is told of each launch that brought it
  // forward. Called once the program is sure to run: where no later launch can find it,
  // this is when it says so, so that a start that fails still writes its one line only.
  void presentOnLaunch(std::function<GtkWindow*()> window,
                       std::function<void(GtkWindow*)> launched = {});

 private:
  static int onCommandLine(GApplication*, GApplicationCommandLine* line, gpointer self);

  GtkApplication* application_;
  std::function<GtkWindow*()> window_{};
  std::function<void(GtkWindow*)> launched_{};
  std::optional<std::string> alone_{};  // why later launches open windows of their own
};

}  // namespace orvalune::platform
