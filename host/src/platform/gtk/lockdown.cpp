#include "platform/gtk/lockdown.h"

#include <gio/gio.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "context_menu.h"
#include "navigation.h"

namespace orvalune::platform {
namespace {

// What a window's handlers decide by, kept with its web view.
struct WindowRules {
  std::string pageOrigin;
};

void onHandedOut(GObject*, GAsyncResult* result, gpointer address) {
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    g_printerr("cannot open %s: %s\n", static_cast<const char*>(address), error->message);
  }
  g_free(address);
}

// The user's default browser or mail program, as the desktop knows it.
void openInDefaultHandler(const char* address) {
  g_app_info_launch_default_for_uri_async(address, nullptr, nullptr, onHandedOut,
                                          g_strdup(address));
}

NavigationCause causeOf(WebKitNavigationAction* action) {
  if (webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD) {
    return NavigationCause::History;
  }
  return webkit_navigation_action_is_user_gesture(action) ? NavigationCause::User
                                                          : NavigationCause::Script;
}

NavigationVerdict decide(const WindowRules& rules, WebKitNavigationAction* action,
                         NavigationTarget target) {
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const auto verdict =
      decideNavigation({address ? address : "", target, causeOf(action)}, rules.pageOrigin);
  if (verdict == NavigationVerdict::HandOut) openInDefaultHandler(address);
  return verdict;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer rulesData) {
  const auto& rules = *static_cast<const WindowRules*>(rulesData);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What the engine cannot show it would offer as a download.
    if (webkit_response_policy_decision_is_mime_type_supported(
            WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
      return FALSE;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Frames ask here too, as the page's own navigations: the page's policy allows it none.
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const auto target = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                          ? NavigationTarget::NewWindow
                          : NavigationTarget::Page;
  if (decide(rules, action, target) == NavigationVerdict::Load) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// window.open asks here rather than as a new-window decision. No second window ever opens.
GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer rulesData) {
  decide(*static_cast<const WindowRules*>(rulesData), action, NavigationTarget::NewWindow);
  return nullptr;
}

// No prompt with the origin's odd name in it: the page needs none of these.
gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean onPermissionQuery(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer) {
  webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

#ifndef ORVALUNE_DEV_SERVER
// Entries for the text under the pointer: editing in a field, copying a selection or a
// link's address. Back, Reload, Open in New Window, Download and Inspect all replace the
// page or leave it.
bool isKept(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
      return true;
    default:
      return false;
  }
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  std::vector<WebKitContextMenuItem*> items;
  std::vector<MenuEntry> entries;
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    items.push_back(item);
    entries.push_back(webkit_context_menu_item_is_separator(item) ? MenuEntry::Separator
                      : isKept(webkit_context_menu_item_get_stock_action(item)) ? MenuEntry::Editing
                                                                                : MenuEntry::Other);
  }
  const std::vector<bool> kept = keptMenuEntries(entries);
  for (std::size_t at = 0; at < items.size(); ++at) {
    if (!kept[at]) webkit_context_menu_remove(menu, items[at]);
  }
  // Nothing left: no menu at all rather than an empty one.
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}
#endif

}  // namespace

void lockDownSettings(WebKitSettings* settings) {
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
#ifdef ORVALUNE_DEV_SERVER
  // The development build is for looking inside the page: Inspect and Reload stay, and
  // the page's console reaches the terminal of `make dev`.
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#endif
}

void lockDown(WebKitWebView* view, std::string pageOrigin) {
  auto* rules = new WindowRules{std::move(pageOrigin)};
  g_object_set_data_full(G_OBJECT(view), "orvalune-window-rules", rules,
                         [](gpointer data) { delete static_cast<WindowRules*>(data); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), rules);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), rules);
  g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), nullptr);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(onPermissionQuery), nullptr);
#ifndef ORVALUNE_DEV_SERVER
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
#endif
}

}  // namespace orvalune::platform
