#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalune {

// Where a navigation would show its document.
enum class NavigationTarget {
  Page,       // the window's own page
  Frame,      // a frame inside the page
  NewWindow,  // a window of its own (target=_blank, window.open)
};

// What set the navigation off.
enum class NavigationCause {
  User,     // a link pressed, a key, a gesture the user made
  Script,   // the page's script, or the engine, without a user's gesture
  Drop,     // something dropped onto the window, whatever target the engine gives it
  History,  // back or forward, by key, mouse button or swipe
};

struct NavigationRequest {
  std::string_view address;
  NavigationTarget target;
  NavigationCause cause;
};

enum class NavigationVerdict {
  Load,     // on the application origin: the web view goes ahead
  HandOut,  // the system's browser or mail program opens it; the window stays as it is
  Refuse,   // nothing happens
};

// The longest address the window loads or hands out. Addresses of the page's own
// documents are short; the system's handlers cut or reject far longer ones.
constexpr std::size_t kLongestAddress = 2048;

// The whole of the window's navigation policy, which every platform asks before its web
// view loads anything or opens a window. The board lives in the page's memory only, so
// the page never leaves `appOrigin` and no second window opens; http, https and mailto
// addresses that the user asked for go to the system; everything else (other schemes,
// anything a script reached on its own, drops, back and forward, malformed or
// look-alike addresses) is refused.
NavigationVerdict decideNavigation(const NavigationRequest& request, std::string_view appOrigin);

// The origins besides the application's whose documents the window loads: the platforms'
// request filters, which stop everything off the application origin, let these through.
std::span<const std::string_view> trustedOrigins();

}  // namespace orvalune
