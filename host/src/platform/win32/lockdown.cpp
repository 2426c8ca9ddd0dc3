#include "platform/win32/lockdown.h"

#include <objbase.h>
#include <shellapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "context_menu.h"
#include "navigation.h"
#include "platform/win32/com_interfaces.h"
#include "platform/win32/text.h"

namespace orvalune::platform {

using Microsoft::WRL::ComPtr;

namespace {

// A text the runtime hands over, which is the caller's to free; empty when there is none.
std::string takeText(LPWSTR text) {
  const CoTaskString owned(text);
  return owned ? narrow(owned.get()) : std::string();
}

// The user's default browser or mail program, on a thread of its own: opening it may take
// a while, and the runtime's event must not wait for it.
void openInDefaultHandler(const std::string& address) {
  std::thread([address, wide = widen(address)] {
    const HRESULT apartment =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    // No dialog of the system's own: a failure is reported as the Linux host reports it.
    open.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    open.lpVerb = L"open";
    open.lpFile = wide.c_str();
    open.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&open) == FALSE) {
      std::fprintf(stderr, "cannot open %s: %s\n", address.c_str(),
                   describeError(GetLastError()).c_str());
    }
    if (SUCCEEDED(apartment)) CoUninitialize();
  }).detach();
}

// Whether the user started it. A runtime that cannot say is taken as not: the policy then
// refuses whatever is not the page's own.
template <typename Args>
NavigationCause userOrScript(Args* args) {
  BOOL user = FALSE;
  return SUCCEEDED(args->get_IsUserInitiated(&user)) && user != FALSE ? NavigationCause::User
                                                                      : NavigationCause::Script;
}

NavigationCause causeOf(ICoreWebView2NavigationStartingEventArgs* args) {
  if (const auto withKind = queryNewer<ICoreWebView2NavigationStartingEventArgs3>(args)) {
    COREWEBVIEW2_NAVIGATION_KIND kind{};
    if (SUCCEEDED(withKind->get_NavigationKind(&kind)) &&
        kind == COREWEBVIEW2_NAVIGATION_KIND_BACK_OR_FORWARD) {
      return NavigationCause::History;
    }
  }
  return userOrScript(args);
}

// The address of a navigation or a new window's request; empty, which the policy refuses,
// when the runtime gives none.
template <typename Args>
std::string addressOf(Args* args) {
  LPWSTR uri = nullptr;
  return SUCCEEDED(args->get_Uri(&uri)) ? takeText(uri) : std::string();
}

// The page's own navigations go on; everything else is cancelled, which leaves the page
// as it was, before what the policy hands out goes to the system. Frames ask here as the
// page's own navigations, as on Linux.
HRESULT onNavigationStarting(const std::string& pageOrigin,
                             ICoreWebView2NavigationStartingEventArgs* args) {
  const std::string address = addressOf(args);
  const auto verdict =
      decideNavigation({address, NavigationTarget::Page, causeOf(args)}, pageOrigin);
  if (verdict == NavigationVerdict::Load) return S_OK;
  const HRESULT cancelled = args->put_Cancel(TRUE);
  if (verdict == NavigationVerdict::HandOut) openInDefaultHandler(address);
  return cancelled;
}

// What set a new window's request off. A file or link dropped onto the web view does not
// navigate (NavigationStarting is never raised for it, WebView2Feedback #1833): it asks
// for a new window, started by the user (#2527, #4859). Nothing in the request tells it
// from a click on a link to a new window or a window.open of a click, whose requests are
// alike in every property (#2539, #1274): a dropped web address is taken for a click and
// handed out as one would be. A file: address is a drop: the page, served over http,
// cannot open one itself.
NavigationCause newWindowCause(ICoreWebView2NewWindowRequestedEventArgs* args,
                               std::string_view address) {
  constexpr std::string_view kFileScheme = "file:";
  const bool file = address.size() >= kFileScheme.size() &&
                    std::equal(kFileScheme.begin(), kFileScheme.end(), address.begin(),
                               [](char expected, char given) {
                                 return expected == std::tolower(static_cast<unsigned char>(given));
                               });
  return file ? NavigationCause::Drop : userOrScript(args);
}

// There is one window for the life of the program: a page's request for another
// (window.open, a link to a new window, a drop) is marked handled, which opens none.
HRESULT onNewWindowRequested(const std::string& pageOrigin,
                             ICoreWebView2NewWindowRequestedEventArgs* args) {
  const HRESULT handled = args->put_Handled(TRUE);
  const std::string address = addressOf(args);
  if (decideNavigation({address, NavigationTarget::NewWindow, newWindowCause(args, address)},
                       pageOrigin) == NavigationVerdict::HandOut) {
    openInDefaultHandler(address);
  }
  return handled;
}

// Entries for what is under the pointer: editing a field, copying a selection or a link's
// address. Back, Reload, Save as, Print, Share, Open in new window and Inspect all replace
// the page or leave it. An entry is kept by its name, which the runtime gives in English
// whatever the user's language; only names known to be the runtime's own are listed,
// since a name the runtime never gives keeps nothing and hides a missing entry:
//   spellCheck              documented: the reference of ICoreWebView2ContextMenuItem's
//                           get_Name names the spelling suggestions so
//   copy                    recorded from a real runtime's menus (WebView2Feedback #3297)
//   undo, redo, cut, paste, pasteAndMatchStyle, selectAll, emoji
//                           a text field's entries, named by the reference's rule (the
//                           English label in lower camel case), as the thread of #3297
//                           records them from real runtimes
//   copyLinkLocation        a link's "Copy link", likewise
bool isKeptMenuEntry(std::string_view name) {
  // clang-format off
  constexpr std::array<std::string_view, 10> kKept{
      "undo", "redo", "cut", "copy", "paste", "pasteAndMatchStyle", "selectAll",
      "spellCheck", "emoji",
      "copyLinkLocation"};
  // clang-format on
  return std::ranges::find(kKept, name) != kKept.end();
}

// Where nothing is kept, or the menu cannot be read, no menu opens at all. An entry that
// cannot be read is not kept.
HRESULT keepEditingEntries(ICoreWebView2ContextMenuRequestedEventArgs* args) {
  ComPtr<ICoreWebView2ContextMenuItemCollection> items;
  UINT32 count = 0;
  if (FAILED(args->get_MenuItems(&items)) || FAILED(items->get_Count(&count))) {
    return args->put_Handled(TRUE);
  }
  std::vector<MenuEntry> entries(count, MenuEntry::Other);
  for (UINT32 at = 0; at < count; ++at) {
    ComPtr<ICoreWebView2ContextMenuItem> item;
    COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind{};
    if (FAILED(items->GetValueAtIndex(at, &item)) || FAILED(item->get_Kind(&kind))) continue;
    LPWSTR name = nullptr;
    if (kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR) {
      entries[at] = MenuEntry::Separator;
    } else if (SUCCEEDED(item->get_Name(&name)) && isKeptMenuEntry(takeText(name))) {
      entries[at] = MenuEntry::Editing;
    }
  }
  const std::vector<bool> kept = keptMenuEntries(entries);
  for (UINT32 at = count; at-- > 0;) {
    if (!kept[at] && FAILED(items->RemoveValueAtIndex(at))) return args->put_Handled(TRUE);
  }
  return std::ranges::find(kept, true) != kept.end() ? S_OK : args->put_Handled(TRUE);
}

// The browser's own keys, which a runtime from before ICoreWebView2Settings3 cannot be
// told to leave alone: reload, back and forward, print, find, save, view source and dev
// tools, and the keyboard's browser keys. Zoom is off through its own setting. Copy, paste,
// undo, select all and movement are never among them.
bool isBrowserKey(UINT key, bool control, bool shift, bool alt) {
  if (key >= VK_BROWSER_BACK && key <= VK_BROWSER_HOME) return true;
  if (key == VK_F3 || key == VK_F5 || key == VK_F12) return true;
  if (alt && (key == VK_LEFT || key == VK_RIGHT)) return true;
  if (!control) return false;
  switch (key) {
    case 'R':  // reload
    case 'P':  // print
    case 'F':  // find
    case 'G':  // find again
    case 'S':  // save as
    case 'U':  // view source
      return true;
    case 'I':  // dev tools, and their console and element picker
    case 'J':
    case 'C':
      return shift;
    default:
      return false;
  }
}

// Marks a browser key handled, so neither the runtime nor the page acts on it. The
// modifiers are read as the key arrives, from the window thread's keyboard state.
HRESULT swallowBrowserKey(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
  UINT key = 0;
  if (FAILED(args->get_VirtualKey(&key))) return S_OK;
  const auto held = [](int modifier) { return (GetKeyState(modifier) & 0x8000) != 0; };
  return isBrowserKey(key, held(VK_CONTROL), held(VK_SHIFT), held(VK_MENU))
             ? args->put_Handled(TRUE)
             : S_OK;
}

}  // namespace

HRESULT lockDownSettings(ICoreWebView2* webView, BOOL scriptEnabled, BOOL webMessages) {
  ComPtr<ICoreWebView2Settings> engine;
  if (const HRESULT result = webView->get_Settings(&engine); FAILED(result)) return result;
  const HRESULT basics =
      inOrder([&] { return engine->put_IsScriptEnabled(scriptEnabled); },
              [&] { return engine->put_AreHostObjectsAllowed(FALSE); },
              [&] { return engine->put_IsWebMessageEnabled(webMessages); },
              [&] { return engine->put_AreDevToolsEnabled(FALSE); },
              // Zoom keys are off so the layout keeps the size the style sheet was made for.
              [&] { return engine->put_IsZoomControlEnabled(FALSE); },
              // No bubble with the address of the link under the pointer.
              [&] { return engine->put_IsStatusBarEnabled(FALSE); });
  if (FAILED(basics)) return basics;
  // F5, Ctrl+R, Ctrl+P, Ctrl+F, Alt+Left and their kind; editing and movement keys stay.
  if (const auto keys = queryNewer<ICoreWebView2Settings3>(engine.Get())) {
    if (const HRESULT result = keys->put_AreBrowserAcceleratorKeysEnabled(FALSE); FAILED(result)) {
      return result;
    }
  }
  if (const auto autofill = queryNewer<ICoreWebView2Settings4>(engine.Get())) {
    const HRESULT result = inOrder([&] { return autofill->put_IsGeneralAutofillEnabled(FALSE); },
                                   [&] { return autofill->put_IsPasswordAutosaveEnabled(FALSE); });
    if (FAILED(result)) return result;
  }
  if (const auto pinch = queryNewer<ICoreWebView2Settings5>(engine.Get())) {
    if (const HRESULT result = pinch->put_IsPinchZoomEnabled(FALSE); FAILED(result)) return result;
  }
  if (const auto swipe = queryNewer<ICoreWebView2Settings6>(engine.Get())) {
    if (const HRESULT result = swipe->put_IsSwipeNavigationEnabled(FALSE); FAILED(result)) {
      return result;
    }
  }
  // SmartScreen would send the addresses the page loads to Microsoft for a verdict; the
  // page comes from the executable and reaches nothing else.
  if (const auto reputation = queryNewer<ICoreWebView2Settings8>(engine.Get())) {
    return reputation->put_IsReputationCheckingRequired(FALSE);
  }
  return S_OK;
}

HRESULT lockDown(ICoreWebView2Controller* controller, ICoreWebView2* webView,
                 std::string pageOrigin, EventRegistrations& registrations) {
  const auto origin = std::make_shared<const std::string>(std::move(pageOrigin));
  const auto onNavigation = [origin](ICoreWebView2*,
                                     ICoreWebView2NavigationStartingEventArgs* args) {
    return onNavigationStarting(*origin, args);
  };
  const HRESULT handled = inOrder(
      [&] {
        return registrations.on(webView, &ICoreWebView2::add_NavigationStarting,
                                &ICoreWebView2::remove_NavigationStarting, onNavigation);
      },
      [&] {
        return registrations.on(webView, &ICoreWebView2::add_FrameNavigationStarting,
                                &ICoreWebView2::remove_FrameNavigationStarting, onNavigation);
      },
      [&] {
        return registrations.on(
            webView, &ICoreWebView2::add_NewWindowRequested,
            &ICoreWebView2::remove_NewWindowRequested,
            [origin](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
              return onNewWindowRequested(*origin, args);
            });
      },
      // No prompt with the origin's odd name in it: the page needs none of these.
      [&] {
        return registrations.on(
            webView, &ICoreWebView2::add_PermissionRequested,
            &ICoreWebView2::remove_PermissionRequested,
            [](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
              return args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
            });
      });
  if (FAILED(handled)) return handled;
  ComPtr<ICoreWebView2Settings> engine;
  if (const HRESULT result = webView->get_Settings(&engine); FAILED(result)) return result;
  // Without the switch for the browser's keys (runtimes before 1.0.864), F5 and Alt+Left
  // would still reload or go back: they are caught as they reach the web view instead.
  if (!queryNewer<ICoreWebView2Settings3>(engine.Get())) {
    const HRESULT result = registrations.on(
        controller, &ICoreWebView2Controller::add_AcceleratorKeyPressed,
        &ICoreWebView2Controller::remove_AcceleratorKeyPressed,
        [](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
          return swallowBrowserKey(args);
        });
    if (FAILED(result)) return result;
  }
  if (const auto withMenus = queryNewer<ICoreWebView2_11>(webView)) {
    return registrations.on(withMenus.Get(), &ICoreWebView2_11::add_ContextMenuRequested,
                            &ICoreWebView2_11::remove_ContextMenuRequested,
                            [](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
                              return keepEditingEntries(args);
                            });
  }
  // A runtime too old to let the menu be trimmed: no menu rather than one with Reload,
  // which would throw the user's work away. Editing keeps its keys.
  return engine->put_AreDefaultContextMenusEnabled(FALSE);
}

}  // namespace orvalune::platform
