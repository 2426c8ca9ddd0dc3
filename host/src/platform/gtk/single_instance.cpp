#include "platform/gtk/single_instance.h"

#include <cstdio>
#include <string>
#include <utility>

namespace orvalune::platform {
namespace {

// What the launching desktop gave the second launch to let its window take the focus: a
// Wayland activation token or an X11 startup notification id.
constexpr const char* kActivationVariables[] = {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"};

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

SingleInstance::SingleInstance(std::string_view identifier) {
  std::string id(identifier);
#ifdef ORVALUNE_DEV_SERVER
  // The development build runs beside an installed copy of the product: under an id of its
  // own (GNOME's convention for development builds) neither hands its launches to the other.
  id += ".Devel";
#endif
  // Any command line is accepted: the program reads no argument, and with the default flags
  // a launch with one would end with "This application can not open files". The
  // environment travels with a launch for its activation token.
  application_ = gtk_application_new(
      id.c_str(), static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_COMMAND_LINE |
                                                 G_APPLICATION_SEND_ENVIRONMENT));
  if (application_ != nullptr) {
    g_signal_connect(application_, "command-line", G_CALLBACK(onCommandLine), this);
  }
}

SingleInstance::~SingleInstance() {
  if (application_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(application_, this);
  g_object_unref(application_);
}

std::optional<int> SingleInstance::handOver() {
  // CMake takes only identifiers GLib takes, but the development build's is longer.
  if (application_ == nullptr) {
    alone_ = "not a valid application id, so another launch opens another window";
    return std::nullopt;
  }
  GApplication* application = G_APPLICATION(application_);
  g_autoptr(GError) error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    alone_ = std::string(
                 "cannot register on the session bus, so another launch opens another "
                 "window: ") +
             error->message;
    return std::nullopt;
  }
  // GApplication goes on without uniqueness, silently, where it finds no session bus.
  if (g_application_get_dbus_connection(application) == nullptr) {
    alone_ = "no session bus: another launch opens another window";
    return std::nullopt;
  }
  if (!g_application_get_is_remote(application)) return std::nullopt;

  // Sends the command line to the first instance and returns the status it answers with.
  const char* name = g_get_prgname();
  std::string first(name ? name : "");
  char* arguments[] = {first.data(), nullptr};
  return g_application_run(application, 1, arguments);
}

void SingleInstance::presentOnLaunch(std::function<GtkWindow*()> window,
                                     std::function<void(GtkWindow*)> launched) {
  window_ = std::move(window);
  launched_ = std::move(launched);
  if (alone_) say(*alone_);
}

int SingleInstance::onCommandLine(GApplication*, GApplicationCommandLine* line, gpointer self) {
  const auto& instance = *static_cast<SingleInstance*>(self);
  GtkWindow* window = instance.window_ ? instance.window_() : nullptr;
  // A launch handed over before the window exists is answered by the window showing.
  if (window == nullptr) return 0;
  for (const char* variable : kActivationVariables) {
    if (const char* token = g_application_command_line_getenv(line, variable)) {
      gtk_window_set_startup_id(window, token);
      break;
    }
  }
  // Shows it again if minimised, raises it and gives it the focus.
  gtk_window_present(window);
  if (instance.launched_) instance.launched_(window);
  return 0;
}

}  // namespace orvalune::platform
