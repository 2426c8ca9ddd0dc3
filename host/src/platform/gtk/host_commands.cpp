// The door on WebKitGTK: a script message handler with reply, whose promise the page's
// client awaits. The core checks every message; this file carries messages in and answers
// out, and shows the dialogs.
//
// WebKitGTK does not say which frame sent a message: any frame of any origin inside the page
// would reach the same handler. What makes "only the top document" hold here is that no
// frame ever loads: the policy's frame-src 'none', the navigation policy (frames load
// nothing off the origin) and the content filter. The sender the core checks is therefore
// the top document's address, which catches a page that somehow left the origin.

#include "platform/gtk/host_commands.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "builtin_commands.h"
#include "platform/gtk/probe.h"

namespace orvalune::platform {
namespace {

using Work = std::function<void()>;

// Handlers on GLib's worker threads, answers on the main loop; both queue, neither runs the
// work inside the caller, so nothing runs inside WebKit's signal.
class GlibScheduler : public CommandScheduler {
 public:
  void runOnWorker(Work work) override {
    GTask* task = g_task_new(nullptr, nullptr, nullptr, nullptr);
    g_task_set_task_data(task, new Work(std::move(work)),
                         [](gpointer data) { delete static_cast<Work*>(data); });
    g_task_run_in_thread(task, [](GTask*, gpointer, gpointer data, GCancellable*) {
      (*static_cast<Work*>(data))();
    });
    g_object_unref(task);
  }
  void runOnUi(Work work) override {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) {
          (*static_cast<Work*>(data))();
          return G_SOURCE_REMOVE;
        },
        new Work(std::move(work)), [](gpointer data) { delete static_cast<Work*>(data); });
  }
};

std::optional<std::filesystem::path> chosenFile(GtkFileChooser* chooser) {
  g_autofree char* file = gtk_file_chooser_get_filename(chooser);
  if (!file) return std::nullopt;
  return std::filesystem::path(file);
}

struct DialogRun {
  GtkFileChooserNative* dialog;
  FileDialogs::Chosen chosen;
};

void onDialogResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<DialogRun> run(static_cast<DialogRun*>(data));
  std::optional<std::filesystem::path> file;
  if (response == GTK_RESPONSE_ACCEPT) file = chosenFile(GTK_FILE_CHOOSER(dialog));
  auto chosen = std::move(run->chosen);
  g_object_unref(run->dialog);
  chosen(std::move(file));
}

// GtkFileChooserNative: the desktop portal's dialog where there is one, GTK's own otherwise;
// modal for the window, answered through its response signal, never a nested loop.
class NativeDialogs : public FileDialogs {
 public:
  explicit NativeDialogs(GtkWindow* window) : window_(window) {
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  NativeDialogs(const NativeDialogs&) = delete;
  NativeDialogs& operator=(const NativeDialogs&) = delete;
  ~NativeDialogs() override {
    if (window_)
      g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }

  void chooseFileToSave(std::string_view suggestedName, Chosen chosen) override {
    auto* dialog = gtk_file_chooser_native_new(nullptr, window_, GTK_FILE_CHOOSER_ACTION_SAVE,
                                               nullptr, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    const std::string name(suggestedName);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
    show(dialog, std::move(chosen));
  }

  void chooseFileToOpen(std::span<const std::string> patterns, Chosen chosen) override {
    auto* dialog = gtk_file_chooser_native_new(nullptr, window_, GTK_FILE_CHOOSER_ACTION_OPEN,
                                               nullptr, nullptr);
    if (!patterns.empty()) {
      GtkFileFilter* filter = gtk_file_filter_new();
      std::string label;
      for (const auto& pattern : patterns) {
        gtk_file_filter_add_pattern(filter, pattern.c_str());
        label += (label.empty() ? "" : ", ") + pattern;
      }
      gtk_file_filter_set_name(filter, label.c_str());
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);  // takes the reference
    }
    show(dialog, std::move(chosen));
  }

 private:
  void show(GtkFileChooserNative* dialog, Chosen chosen) {
    if (!window_) {  // the window has closed meanwhile
      g_object_unref(dialog);
      chosen(std::nullopt);
      return;
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    auto* run = new DialogRun{dialog, std::move(chosen)};
    g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse), run);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  }

  GtkWindow* window_;
};

// A reply WebKit waits for, kept until the door answers or lets it go.
struct HeldReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  HeldReply(WebKitScriptMessageReply* held, JSCContext* jsContext)
      : reply(webkit_script_message_reply_ref(held)),
        context(JSC_CONTEXT(g_object_ref(jsContext))) {}
  HeldReply(const HeldReply&) = delete;
  HeldReply& operator=(const HeldReply&) = delete;
  ~HeldReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

// One per window, for the rest of the process: work queued on a worker or on the main loop
// may still reach its scheduler and dialogs after the window has gone, and a window is
// opened once.
struct ViewDoor {
  WebKitWebView* view;
  GlibScheduler scheduler;
  std::unique_ptr<FileDialogs> dialogs;
  std::unique_ptr<CommandDoor> door;
  std::optional<std::string> secondLaunch;  // the event, when the product lists it
};

// Where launchedAgain finds the door of a view.
constexpr const char* kViewDoorKey = "orvalune-view-door";

gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                   gpointer data) {
  auto& viewDoor = *static_cast<ViewDoor*>(data);
  if (!viewDoor.view) return TRUE;
  // Text only: the client sends JSON text, and jsc_value_to_json would lose what is not.
  if (!jsc_value_is_string(value)) return TRUE;
  g_autofree char* text = jsc_value_to_string(value);
  const char* address = webkit_web_view_get_uri(viewDoor.view);
  auto held = std::make_shared<HeldReply>(reply, jsc_value_get_context(value));
  viewDoor.door->receive(address ? address : "", text, [held](const std::string& answer) {
    g_autoptr(JSCValue) result = jsc_value_new_string(held->context, answer.c_str());
    webkit_script_message_reply_return_value(held->reply, result);
  });
  return TRUE;
}

// A new document has none of the old one's calls: their late answers go nowhere.
void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_STARTED) static_cast<ViewDoor*>(data)->door->pageChanged();
}

void onViewDestroyed(GtkWidget*, gpointer data) {
  auto& viewDoor = *static_cast<ViewDoor*>(data);
  viewDoor.door->cancelAll();
  reportDoorToProbe(viewDoor.door->counts());
  viewDoor.view = nullptr;
}

void onEventDelivered(GObject* view, GAsyncResult* result, gpointer) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  // A page without the receiver (not yet loaded, or one that never listens) misses it.
  if (!value) g_debug("host event not delivered: %s", error->message);
}

void sendHostEvent(WebKitWebView* view, const std::string& message) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "message", "s", message.c_str());
  webkit_web_view_call_async_javascript_function(view, "window.__hostEvent?.(message);", -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, onEventDelivered, nullptr);
}

void openHostCommands(WebKitWebView* view, GtkWindow* window, const ProductCommands& commands,
                      const HostContext& context) {
  if (!opensDoor(commands)) return;
  auto* viewDoor = new ViewDoor{view, {}, nullptr, nullptr, secondLaunchMessage(commands)};
  viewDoor->dialogs = probeFileDialogs(viewDoor->scheduler);
  if (!viewDoor->dialogs) viewDoor->dialogs = std::make_unique<NativeDialogs>(window);
  viewDoor->door =
      commands.openDoor(commands.list, std::string(context.origin),
                        CommandServices{context.config, *viewDoor->dialogs, viewDoor->scheduler,
                                        [viewDoor](const std::string& message) {
                                          // A window that has closed has no page to tell.
                                          if (viewDoor->view)
                                            sendHostEvent(viewDoor->view, message);
                                        }});
  auto* manager = webkit_web_view_get_user_content_manager(view);
  g_signal_connect(manager,
                   (std::string("script-message-with-reply-received::") + kHostHandlerName).c_str(),
                   G_CALLBACK(onMessage), viewDoor);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHostHandlerName,
                                                                         nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), viewDoor);
  g_signal_connect(view, "destroy", G_CALLBACK(onViewDestroyed), viewDoor);
  g_object_set_data(G_OBJECT(view), kViewDoorKey, viewDoor);
}

void launchedAgain(WebKitWebView* view) {
  const auto* viewDoor =
      static_cast<const ViewDoor*>(g_object_get_data(G_OBJECT(view), kViewDoorKey));
  if (viewDoor && viewDoor->view && viewDoor->secondLaunch)
    sendHostEvent(viewDoor->view, *viewDoor->secondLaunch);
}

}  // namespace

const CommandGlue& commandGlue() {
  static const CommandGlue glue{openHostCommands, launchedAgain};
  return glue;
}

}  // namespace orvalune::platform
