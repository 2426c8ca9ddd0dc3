// orvalune-floor: the least a program on the same stack does to show a page, so that the
// start-up of the real host can be weighed against what GTK and WebKitGTK cost anyway.
// One window, one web view, a custom scheme answering a document whose module script
// fills #root. Everything else the host does (its configuration, context thread, data
// folders, icons, the worker pool and the Brotli bundle) is left out on purpose.
//
// It carries the same probe as the real-window tests' host, so both are timed by the
// same script (ORVALUNE_PROBE_SCRIPT).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string_view>

#include "platform/gtk/probe.h"

namespace {

constexpr std::string_view kDocument =
    "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"UTF-8\"><title>Orvalune</title>"
    "<script type=\"module\" src=\"/main.js\"></script></head>"
    "<body><div id=\"root\"></div></body></html>";
constexpr std::string_view kScript = "document.getElementById('root').textContent = 'Orvalune';\n";

void answer(WebKitURISchemeRequest* request, gpointer) {
  const bool script = std::strcmp(webkit_uri_scheme_request_get_path(request), "/main.js") == 0;
  const std::string_view body = script ? kScript : kDocument;
  g_autoptr(GInputStream) stream =
      g_memory_input_stream_new_from_data(body.data(), static_cast<gssize>(body.size()), nullptr);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(body.size()),
                                   script ? "text/javascript" : "text/html");
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "floor", answer, nullptr, nullptr);
  // As in the host: WebKitGTK hands a top-level load of a custom scheme to its handler
  // only when the scheme is CORS-enabled.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      webkit_web_context_get_security_manager(context), "floor");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Orvalune");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  const auto address =
      orvalune::platform::attachProbe(WEBKIT_WEB_VIEW(view), "floor://localhost/index.html");
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address.c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
