#include "platform/gtk/probe.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace orvalune::platform {
namespace {

void closeWindowOf(WebKitWebView* view) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(window)) gtk_window_close(GTK_WINDOW(window));
}

void onScriptDone(GObject* view, GAsyncResult* result, gpointer) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) {
    g_autofree char* json = jsc_value_to_json(value, 0);
    std::printf("probe: %s\n", json ? json : "undefined");
  } else {
    std::printf("probe error: %s\n", error->message);
  }
  std::fflush(stdout);
  // Screenshots are taken of what the script left on screen, so their caller closes it.
  if (!g_getenv("ORVALUNE_PROBE_KEEP_OPEN")) closeWindowOf(WEBKIT_WEB_VIEW(view));
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer script) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), script);
  webkit_web_view_call_async_javascript_function(view, static_cast<const char*>(script), -1,
                                                 nullptr, nullptr, nullptr, nullptr, onScriptDone,
                                                 nullptr);
}

}  // namespace

std::string attachProbe(WebKitWebView* view, std::string firstAddress) {
  if (const char* script = g_getenv("ORVALUNE_PROBE_SCRIPT")) {
    g_signal_connect_data(
        view, "load-changed", G_CALLBACK(onLoadChanged), g_strdup(script),
        [](gpointer text, GClosure*) { g_free(text); }, GConnectFlags{});
  }
  const char* address = g_getenv("ORVALUNE_PROBE_ADDRESS");
  if (address && *address) return address;
  return firstAddress;
}

}  // namespace orvalune::platform
