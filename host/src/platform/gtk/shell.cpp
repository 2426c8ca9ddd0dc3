// The shell on Linux: GTK 3 windows, each holding a WebKitGTK web view.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "navigation.h"
#include "platform/gtk/accessible_name.h"
#include "platform/gtk/content_filter.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/host_commands.h"
#include "platform/gtk/lockdown.h"
#include "platform/gtk/probe.h"
#include "platform/gtk/sandbox.h"
#include "platform/gtk/scheme.h"
#include "platform/gtk/single_instance.h"
#include "platform/platform.h"
#include "product_commands.h"
#include "start_address.h"

namespace orvalune::platform {
namespace {

// The packaging icons are compiled in as a GResource under the identifier's path,
// /com/example/app/icons/: the build writes icons.gresource.xml from the same identifier,
// and the list of icons (ORVALUNE_PNG_ICONS in CMakeLists.txt).
std::string iconFolder(std::string_view identifier) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "/" + std::string.
  std::string path("/");
  path.append(identifier);
  std::ranges::replace(path, '.', '/');
  path.append("/icons/");
  return path;
}

// The compiled rules are a boxed type of WebKit's rather than a GObject.
struct FilterUnref {
  void operator()(WebKitUserContentFilter* filter) const {
    webkit_user_content_filter_unref(filter);
  }
};

// A window's first load, waiting for the content filter.
struct FirstLoad {
  GObjectPtr<WebKitWebView> view;
  std::string address;
};

// What runShell makes, owned here. Windows still open when it ends (after a failure) stay
// on screen under the failure dialog until the process ends, but its destructor cuts them,
// and the content filter's load, off from the Shell.
struct Shell {
  const HostContext& context;
  std::optional<ShellFailure> failure{};
  std::vector<GtkWidget*> windows{};  // open ones; the loop ends when the last one closes
  // Loaded once for every window. Until it is there the first loads wait for it, so that
  // not even a page's first requests pass before it; the windows are on screen meanwhile.
  std::unique_ptr<WebKitUserContentFilter, FilterUnref> filter{};
  std::vector<FirstLoad> waiting{};
  GObjectPtr<GCancellable> filterLoad{g_cancellable_new()};
  bool filtered = true;  // false only for a test that shows what the filter stops

  explicit Shell(const HostContext& hostContext) : context(hostContext) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  ~Shell() {
    g_cancellable_cancel(filterLoad.get());
    for (GtkWidget* window : windows) {
      g_signal_handlers_disconnect_by_data(window, this);
      if (GtkWidget* view = gtk_bin_get_child(GTK_BIN(window))) {
        g_signal_handlers_disconnect_by_data(view, this);
      }
    }
  }
};

void stop(Shell& shell, ShellFailure failure) {
  if (!shell.failure) shell.failure = std::move(failure);
  gtk_main_quit();
}

GdkRGBA toGdk(Rgba colour) {
  return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

// Made here rather than left to the engine, which would go on without the user's stored
// preferences, and without a word, where it cannot make them.
std::optional<ShellFailure> makeFolder(const std::string& folder, const char* what) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) == 0) return std::nullopt;
  return ShellFailure{ShellFailure::Stage::Running, std::string("cannot create ") + what + " " +
                                                        folder + ": " + g_strerror(errno)};
}

struct Folders {
  std::string data;
  std::string cache;
};

// The web view's data (local storage among it) and cache live in folders named by the
// identifier, so a second program built on this one never shares them.
std::variant<Folders, ShellFailure> webViewFolders(const HostConfig& config) {
  const auto data = webViewDataFolder(config.identifier);
  if (!data) {
    return ShellFailure{ShellFailure::Stage::Running,
                        "cannot determine the web view's data folder"};
  }
  const std::string identifier(config.identifier);
  g_autofree char* cache = g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr);
  Folders folders{data->string(), cache};
  for (const auto& [folder, what] : {std::pair{folders.data, "the web view's data folder"},
                                     std::pair{folders.cache, "the web view's cache folder"}}) {
    if (auto failure = makeFolder(folder, what)) return *failure;
  }
  return folders;
}

WebKitWebContext* newWebContext(const HostConfig& config, const Folders& folders) {
  g_autoptr(WebKitWebsiteDataManager) manager =
      webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // WebKit lays out form controls (the date field's order of day, month and year) and
  // JavaScript's default locale by the first preferred language, not by the page's lang;
  // left alone, that is the user's environment, which under the C locale is en-US.
  const std::string language(config.language);
  const std::array<const char*, 2> languages{language.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(context, languages.data());
  return context;
}

const char* describe(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "the web view's process crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "the web view's process exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      break;
  }
  return "the web view's process was terminated";
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                            gpointer shell) {
  stop(*static_cast<Shell*>(shell), {ShellFailure::Stage::Running, describe(reason)});
}

void onWindowDestroyed(GtkWidget* window, gpointer shellData) {
  auto& shell = *static_cast<Shell*>(shellData);
  std::erase(shell.windows, window);
  if (shell.windows.empty()) gtk_main_quit();
}

void paintBackground(GtkWidget* window, Rgba colour) {
  g_autofree char* css =
      g_strdup_printf("window { background-color: rgba(%u, %u, %u, %.3f); }", colour.red,
                      colour.green, colour.blue, colour.alpha / 255.0);
  g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

std::optional<ShellFailure> setIcons(GtkWindow* window, std::string_view identifier) {
  const std::string folder = iconFolder(identifier);
  const auto failure = [](const std::string& what, const GError* error) {
    return ShellFailure{ShellFailure::Stage::WindowSetup,
                        "cannot load the window icon " + what + ": " + error->message};
  };
  g_autoptr(GError) error = nullptr;
  g_auto(GStrv) files =
      g_resources_enumerate_children(folder.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (!files) return failure(folder, error);
  GList* icons = nullptr;
  for (char** file = files; *file; ++file) {
    const std::string resource = folder + *file;
    GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource.c_str(), &error);
    if (!icon) {
      g_list_free_full(icons, g_object_unref);
      return failure(resource, error);
    }
    icons = g_list_append(icons, icon);
  }
  // Smallest first, as the window manager has always been given them.
  icons = g_list_sort(icons, [](gconstpointer a, gconstpointer b) {
    return gdk_pixbuf_get_width(GDK_PIXBUF(a)) - gdk_pixbuf_get_width(GDK_PIXBUF(b));
  });
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
  return std::nullopt;
}

// Settings without a GTK 3 counterpart are left at the toolkit's behaviour: a drop shadow
// (the window manager's choice), transparency, protection from screen capture, and
// separate minimize and maximize switches (window managers offer both buttons).
void applySettings(GtkWindow* window, const WindowSettings& settings) {
  const std::string title(settings.title);
  const std::string role(settings.label);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_role(window, role.c_str());
  gtk_window_set_default_size(window, settings.innerSize.width, settings.innerSize.height);

  GdkGeometry limits{};
  auto hints = GDK_HINT_MIN_SIZE;
  limits.min_width = settings.minInnerSize.width;
  limits.min_height = settings.minInnerSize.height;
  if (settings.maxInnerSize) {
    hints = static_cast<GdkWindowHints>(hints | GDK_HINT_MAX_SIZE);
    limits.max_width = settings.maxInnerSize->width;
    limits.max_height = settings.maxInnerSize->height;
  }
  gtk_window_set_geometry_hints(window, nullptr, &limits, hints);

  if (settings.centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_deletable(window, settings.closable);
  gtk_window_set_decorated(window, settings.decorated);
  gtk_window_set_accept_focus(window, settings.focusable);
  gtk_window_set_keep_above(window, settings.alwaysOnTop);
  gtk_window_set_keep_below(window, settings.alwaysOnBottom);
  gtk_window_set_skip_taskbar_hint(window, settings.skipTaskbar);
  if (settings.visibleOnAllWorkspaces) gtk_window_stick(window);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);
  paintBackground(GTK_WIDGET(window), settings.background);
}

void startFirstLoad(const Shell& shell, WebKitWebView* view, const std::string& address) {
  if (shell.filter) {
    webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(view),
                                           shell.filter.get());
  }
  if (loadProbePage(view, address)) return;
  webkit_web_view_load_uri(view, address.c_str());
}

void onFilterReady(WebKitUserContentFilter* filter, const GError* error, gpointer shellData) {
  auto& shell = *static_cast<Shell*>(shellData);
  if (!filter) {
    stop(shell, {ShellFailure::Stage::Running,
                 std::string("cannot set up the content filter: ") + error->message});
    return;
  }
  shell.filter.reset(webkit_user_content_filter_ref(filter));
  for (const FirstLoad& load : std::exchange(shell.waiting, {})) {
    startFirstLoad(shell, load.view.get(), load.address);
  }
}

// The rules are the same for every window: loaded once, before the first window opens.
void loadFilter(Shell& shell, WebKitUserContentFilterStore* store) {
  if (probeSkipsContentFilter()) {
    shell.filtered = false;
    return;
  }
  const auto prefixes = requestPrefixes({shell.context.origin, devServerOrigin(shell.context)});
  loadContentFilter(store, originOnlyRules(prefixes), shell.filterLoad.get(), onFilterReady,
                    &shell);
}

void loadBehindFilter(Shell& shell, WebKitWebView* view, std::string address) {
  if (shell.filter || !shell.filtered) {
    startFirstLoad(shell, view, address);
  } else {
    shell.waiting.push_back({addReference(view), std::move(address)});
  }
}

GtkWidget* newWebView(WebKitWebContext* webContext, const WindowSettings& settings) {
  g_autoptr(WebKitSettings) engine = webkit_settings_new();
  webkit_settings_set_enable_javascript(engine, settings.scriptEnabled);
  lockDownSettings(engine);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext, "settings", engine, nullptr));
  const GdkRGBA background = toGdk(settings.background);
  webkit_web_view_set_background_color(view, &background);
  return GTK_WIDGET(view);
}

std::optional<ShellFailure> openWindow(Shell& shell, WebKitWebContext* webContext,
                                       const WindowSettings& settings) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  applySettings(GTK_WINDOW(window), settings);
  if (auto failure = setIcons(GTK_WINDOW(window), shell.context.config.identifier)) {
    gtk_widget_destroy(window);
    return failure;
  }

  GtkWidget* view = newWebView(webContext, settings);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), &shell);
  lockDown(WEBKIT_WEB_VIEW(view), pageOrigin(shell.context));
  // Through the product's list only, so that the board, which lists nothing, carries none
  // of the door.
  const ProductCommands commands = productCommands();
  if (commands.glue)
    commands.glue->open(WEBKIT_WEB_VIEW(view), GTK_WINDOW(window), commands, shell.context);
  g_signal_connect(window, "destroy", G_CALLBACK(onWindowDestroyed), &shell);
  shell.windows.push_back(window);

  // The real-window tests' copy of the host may open another page and run script in it;
  // the delivered one links probe_absent.cpp, which leaves the address as it is.
  loadBehindFilter(shell, WEBKIT_WEB_VIEW(view),
                   attachProbe(WEBKIT_WEB_VIEW(view), startAddress(shell.context, settings)));

  if (settings.visible) {
    gtk_widget_show_all(window);
    if (settings.focused) gtk_window_present(GTK_WINDOW(window));
  }
  return std::nullopt;
}

}  // namespace

std::variant<int, ShellFailure> runShell(const HostContext& context) {
  const HostConfig& config = context.config;
  // GTK makes the program name the Wayland application id and the X11 window class, which
  // desktops match against the installed entry, <identifier>.desktop; without argv GTK
  // would have no name at all.
  const std::string applicationId(config.identifier);
  const std::string productName(config.productName);
  g_set_prgname(applicationId.c_str());
  g_set_application_name(productName.c_str());

  // A second launch hands over to the first before it touches the web view's folders.
  // Without a display it fails as it always did, the folders' failure first.
  const bool hasDisplay = gtk_init_check(nullptr, nullptr);
  std::optional<SingleInstance> instance;
  if (hasDisplay) {
    nameAccessibleApplication(config.productName);
    if (auto status = instance.emplace(config.identifier).handOver()) return *status;
  }

  SandboxCheck sandbox;  // runs while the folders and the web context are made
  auto folders = webViewFolders(config);
  if (auto* failure = std::get_if<ShellFailure>(&folders)) return *failure;
  const Folders& made = std::get<Folders>(folders);

  if (!hasDisplay) {
    const char* display = gdk_get_display_arg_name();
    return ShellFailure{ShellFailure::Stage::Running,
                        display ? std::string("cannot open display ") + display
                                : std::string("cannot open display")};
  }
  g_autoptr(WebKitWebContext) webContext = newWebContext(config, made);
  confineWebProcesses(webContext, sandbox, config.productName);
  registerAppScheme(webContext, context);
  g_autofree char* filterFolder = g_build_filename(made.cache.c_str(), "content-filters", nullptr);
  g_autoptr(WebKitUserContentFilterStore) filters =
      webkit_user_content_filter_store_new(filterFolder);
  // After the web context and the store, so it lets go of its windows first.
  Shell shell(context);
  loadFilter(shell, filters);

  for (const WindowSettings& settings : config.windows) {
    if (!settings.createdAtStart) continue;
    if (auto failure = openWindow(shell, webContext, settings)) return *failure;
  }
  instance->presentOnLaunch(
      [&shell] { return shell.windows.empty() ? nullptr : GTK_WINDOW(shell.windows.front()); },
      [](GtkWindow* window) {
        // The page of the window brought forward hears of it, when the product asks to.
        if (const auto* glue = productCommands().glue)
          glue->launchedAgain(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))));
      });
  if (!shell.windows.empty()) gtk_main();

  if (shell.failure) return *shell.failure;
  return 0;
}

}  // namespace orvalune::platform
