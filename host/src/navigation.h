#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// view loads anything or opens a window. The user's work lives in the page's memory, so
// the page never leaves `appOrigin` and no second window opens; http, https and mailto
// addresses that the user asked for go to the system; everything else (other schemes,
// anything a script reached on its own, drops, back and forward, malformed or
// look-alike addresses) is refused.
NavigationVerdict decideNavigation(const NavigationRequest& request, std::string_view appOrigin);

// The origins besides the application's whose documents the window loads: the platforms'
// request filters, which stop everything off the application origin, let these through.
std::span<const std::string_view> trustedOrigins();

// The origins a window's page reaches: the application's, which the serving core answers,
// and in a development build the development server's ("http://127.0.0.1:5173"), empty in
// the delivered one.
struct PageOrigins {
  std::string_view app;
  std::string_view devServer{};
};

enum class RequestVerdict {
  Serve,       // on the application origin: the serving core answers it
  LetThrough,  // the web view fetches it itself
  Refuse,      // blocked before it reaches anything
};

// What becomes of one request of the page, whatever asked for it (a document, a script, an
// image, a fetch, a worker): the serving core answers the application origin; data: and
// blob: addresses, which hold what they stand for and reach nothing, the trusted origins,
// and the development server with its hot-reload socket are fetched as they are;
// everything else, which could leave the machine or reach a server on it, is refused.
RequestVerdict decideRequest(std::string_view address, const PageOrigins& origins);

// The same rule as the address prefixes a filter that can only match the start of an
// address needs (WebKit's content filter): every address decideRequest serves or lets
// through starts with one of them. The application origin stands as its whole scheme,
// which is the program's own there and whose handler refuses every other host itself.
std::vector<std::string> requestPrefixes(const PageOrigins& origins);

}  // namespace orvalune
