#include "platform/gtk/probe.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace orvalune::platform {
namespace {

// The host commands' dialogs in the tests: ORVALUNE_PROBE_DIALOG_FILE names a file holding the path
// the dialog answers (empty: the user cancelled), read when the dialog is asked, answered
// from the main loop as the real one is. Each question is printed as one line.
class PreparedDialogs : public FileDialogs {
 public:
  explicit PreparedDialogs(CommandScheduler& scheduler) : scheduler_(scheduler) {}
  void chooseFileToSave(std::string_view suggestedName, Chosen chosen) override {
    std::printf("dialog: save %.*s\n", static_cast<int>(suggestedName.size()),
                suggestedName.data());
    answer(std::move(chosen));
  }
  void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) override {
    std::string joined;
    for (const auto& pattern : patterns) joined += " " + pattern;
    std::printf("dialog: open%s\n", joined.c_str());
    answer(std::move(chosen));
  }

 private:
  void answer(Chosen chosen) {
    std::fflush(stdout);
    std::optional<std::filesystem::path> file;
    g_autofree char* text = nullptr;
    if (const char* prepared = g_getenv("ORVALUNE_PROBE_DIALOG_FILE");
        prepared && g_file_get_contents(prepared, &text, nullptr, nullptr)) {
      g_strchomp(text);
      if (*text) file = std::filesystem::path(text);
    }
    scheduler_.runOnUi([chosen = std::move(chosen), file = std::move(file)] { chosen(file); });
  }
  CommandScheduler& scheduler_;
};

void closeWindowOf(WebKitWebView* view) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(window)) gtk_window_close(GTK_WINDOW(window));
}

// Steps keep the window open between them; so does ORVALUNE_PROBE_KEEP_OPEN, for
// screenshots taken of what the script left on screen.
bool keepsWindowOpen() {
  return g_getenv("ORVALUNE_PROBE_KEEP_OPEN") != nullptr ||
         g_getenv("ORVALUNE_PROBE_STEPS") != nullptr;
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
  if (!keepsWindowOpen()) closeWindowOf(WEBKIT_WEB_VIEW(view));
}

void runScript(WebKitWebView* view, const char* script) {
  webkit_web_view_call_async_javascript_function(view, script, -1, nullptr, nullptr, nullptr,
                                                 nullptr, onScriptDone, nullptr);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer script) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), script);
  runScript(view, static_cast<const char*>(script));
}

// One step per line of the steps pipe: the name of a file that holds a script.
gboolean onStep(GIOChannel* steps, GIOCondition, gpointer view) {
  g_autofree char* line = nullptr;
  gsize length = 0;
  if (g_io_channel_read_line(steps, &line, &length, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    return G_SOURCE_REMOVE;
  }
  g_strchomp(line);
  g_autofree char* script = nullptr;
  g_autoptr(GError) error = nullptr;
  if (g_file_get_contents(line, &script, nullptr, &error)) {
    runScript(WEBKIT_WEB_VIEW(view), script);
  } else {
    std::printf("probe error: %s\n", error->message);
    std::fflush(stdout);
  }
  return G_SOURCE_CONTINUE;
}

// Runs after the window's own handler, so it sees the menu as the user does; a menu that
// the window suppressed never reaches it. One line: "menu:" and each entry's stock action.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  std::string entries;
  auto* actions = static_cast<GEnumClass*>(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    const GEnumValue* action =
        g_enum_get_value(actions, webkit_context_menu_item_get_stock_action(item));
    entries += ' ';
    entries += webkit_context_menu_item_is_separator(item) ? "|"
               : action                                    ? action->value_nick
                                                           : "?";
  }
  g_type_class_unref(actions);
  std::printf("menu:%s\n", entries.c_str());
  std::fflush(stdout);
  return FALSE;
}

// Before the page's own scripts, in every document the window loads, so what it installs
// (listeners, mostly) sees the page's module run from its first line. A user script is
// the engine's, not the page's: the page's policy does not refuse it.
void addStartScript(WebKitWebView* view, const char* file) {
  g_autofree char* script = nullptr;
  g_autoptr(GError) error = nullptr;
  if (!g_file_get_contents(file, &script, nullptr, &error)) {
    std::printf("probe error: %s\n", error->message);
    std::fflush(stdout);
    return;
  }
  g_autoptr(WebKitUserScript) userScript =
      webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view),
                                         userScript);
}

}  // namespace

std::string attachProbe(WebKitWebView* view, std::string firstAddress) {
  // What the engine itself reports (a refused load, a resource that failed, an uncaught
  // error) reaches the console only, so it goes out for the caller to read (WebKitGTK
  // writes it to standard error, whatever the setting's name says).
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view),
                                                              TRUE);
  if (const char* file = g_getenv("ORVALUNE_PROBE_START_SCRIPT")) addStartScript(view, file);
  if (const char* script = g_getenv("ORVALUNE_PROBE_SCRIPT")) {
    g_signal_connect_data(
        view, "load-changed", G_CALLBACK(onLoadChanged), g_strdup(script),
        [](gpointer text, GClosure*) { g_free(text); }, GConnectFlags{});
  }
  if (const char* steps = g_getenv("ORVALUNE_PROBE_STEPS")) {
    // Read-write, so that opening it does not wait for the test to open its end.
    GIOChannel* channel = g_io_channel_new_file(steps, "r+", nullptr);
    if (channel) {
      g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), onStep, view);
      g_io_channel_unref(channel);
    }
  }
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  const char* address = g_getenv("ORVALUNE_PROBE_ADDRESS");
  if (address && *address) return address;
  return firstAddress;
}

bool loadProbePage(WebKitWebView* view, const std::string& address) {
  const char* page = g_getenv("ORVALUNE_PROBE_PAGE");
  if (!page || !*page) return false;
  g_autofree char* html = nullptr;
  g_autoptr(GError) error = nullptr;
  if (!g_file_get_contents(page, &html, nullptr, &error)) {
    std::printf("probe error: %s\n", error->message);
    std::fflush(stdout);
    return false;
  }
  webkit_web_view_load_html(view, html, address.c_str());
  return true;
}

bool probeSkipsContentFilter() { return g_getenv("ORVALUNE_PROBE_WITHOUT_FILTER") != nullptr; }

bool probeSkipsSandbox() { return g_getenv("ORVALUNE_PROBE_WITHOUT_SANDBOX") != nullptr; }

std::unique_ptr<FileDialogs> probeFileDialogs(CommandScheduler& scheduler) {
  if (!g_getenv("ORVALUNE_PROBE_DIALOG_FILE")) return nullptr;
  return std::make_unique<PreparedDialogs>(scheduler);
}

void reportDoorToProbe(const DoorCounts& counts) {
  std::printf("door: answered %zu, refused senders %zu, unanswerable %zu, dropped %zu\n",
              counts.answered, counts.refusedSenders, counts.unanswerable, counts.dropped);
  std::fflush(stdout);
}

}  // namespace orvalune::platform
