#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace orvalune::platform {
namespace {

// The shell's window, when one is still open: the dialog is shown over it.
GtkWindow* openWindow() {
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* entry = toplevels; entry && !found; entry = entry->next) {
    auto* window = GTK_WINDOW(entry->data);
    if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
        gtk_widget_get_visible(GTK_WIDGET(window))) {
      found = window;
    }
  }
  g_list_free(toplevels);
  return found;
}

// Something outside (a window manager, xdotool windowclose) may destroy the dialog's
// window rather than close it. GTK would then destroy the dialog and take apart a window
// that is gone already, with complaints on stderr under the one line; the dialog is left
// as it is instead, for the process, which ends once this returns, to take with it.
gboolean onDestroyedFromOutside(GtkWidget* dialog, GdkEvent*, gpointer) {
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_NONE);
  return TRUE;
}

// GDK says so itself as it reads the X event, before any handler of the dialog's runs, and
// GTK logs in the structured form, which only a writer sees. Set once: the process ends
// after its one dialog.
GLogWriterOutput dropWordOfDestroyedWindow(GLogLevelFlags level, const GLogField* fields,
                                           gsize count, gpointer data) {
  for (gsize at = 0; at < count; ++at) {
    if (g_strcmp0(fields[at].key, "MESSAGE") == 0 && fields[at].length < 0 &&
        g_strstr_len(static_cast<const char*>(fields[at].value), -1, "unexpectedly destroyed")) {
      return G_LOG_WRITER_HANDLED;
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void showFailureDialog(std::string_view productName, std::string_view line) {
  // Returns at once when the shell opened the display already; fails quietly without one.
  if (!gtk_init_check(nullptr, nullptr)) return;

  // GTK writes a message to stderr for a dialog without a parent, and stderr holds the one
  // line only: when start-up failed before the window opened, a window that is never shown
  // stands in for it.
  GtkWindow* parent = openWindow();
  GtkWidget* standIn = nullptr;
  if (!parent) {
    standIn = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    parent = GTK_WINDOW(standIn);
  }

  const std::string product(productName);
  const std::string text(line);
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "%s", product.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  if (standIn) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // Runs a loop of its own until the user answers or closes the dialog: the shell's loop has
  // ended by now, so no signal handler of the web view is on the stack beneath it.
  g_signal_connect(dialog, "destroy-event", G_CALLBACK(onDestroyedFromOutside), nullptr);
  g_log_set_writer_func(dropWordOfDestroyedWindow, nullptr, nullptr);
  gtk_dialog_run(GTK_DIALOG(dialog));
  // The run may also have ended as the window was unmapped, before the event of its
  // destruction reached the dialog.
  GdkWindow* shown = gtk_widget_get_window(dialog);
  if (!(shown && gdk_window_is_destroyed(shown))) {
    gtk_widget_destroy(dialog);
  }
  if (standIn) gtk_widget_destroy(standIn);
}

}  // namespace orvalune::platform
