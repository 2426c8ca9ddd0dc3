// drag-source <address>...: a window at the screen's top left corner, 200 by 100 pixels,
// from which the addresses can be dragged as text/uri-list, the way a file manager offers
// its files. Prints "ready" once it is on screen; ends when a drag has finished.

#include <gtk/gtk.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<char*> addresses;

void onDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  addresses.push_back(nullptr);
  gtk_selection_data_set_uris(data, addresses.data());
  addresses.pop_back();
}

void onDragEnd(GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }

gboolean onMapped(GtkWidget*, GdkEvent*, gpointer) {
  std::printf("ready\n");
  std::fflush(stdout);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv) || argc < 2) {
    std::fprintf(stderr, "usage: drag-source <address>... (with a display)\n");
    return 2;
  }
  addresses.assign(argv + 1, argv + argc);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 100);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  GtkWidget* source = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(source), gtk_label_new("files"));
  gtk_container_add(GTK_CONTAINER(window), source);

  gtk_drag_source_set(source, GDK_BUTTON1_MASK, nullptr, 0,
                      static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_LINK));
  gtk_drag_source_add_uri_targets(source);
  g_signal_connect(source, "drag-data-get", G_CALLBACK(onDragDataGet), nullptr);
  g_signal_connect(source, "drag-end", G_CALLBACK(onDragEnd), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(onMapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
