#pragma once

// Every handler the web view layer adds to the runtime's objects, with its token, so that
// each is removed once, when the web view ends: WebView2 keeps a handler, and what it
// reaches, until its remove_ is called.

#include <eventtoken.h>
#include <windows.h>
#include <wrl/client.h>

#include <functional>
#include <vector>

#include "platform/win32/com_handler.h"

namespace orvalune::platform {

class EventRegistrations {
 public:
  EventRegistrations() = default;
  EventRegistrations(const EventRegistrations&) = delete;
  EventRegistrations& operator=(const EventRegistrations&) = delete;
  ~EventRegistrations() { removeAll(); }

  // Adds `handler` to `source` through its add_ method, and keeps the remove_ method with
  // the token for removeAll:
  //   registrations.add(webView, &ICoreWebView2::add_ProcessFailed,
  //                     &ICoreWebView2::remove_ProcessFailed, handler.Get());
  template <typename Source, typename Handler>
  HRESULT add(Source* source,
              HRESULT (STDMETHODCALLTYPE Source::*addHandler)(Handler*, EventRegistrationToken*),
              HRESULT (STDMETHODCALLTYPE Source::*removeHandler)(EventRegistrationToken),
              Handler* handler) {
    // Kept before the handler is added, so nothing that can fail comes after it.
    removals_.push_back({[kept = Microsoft::WRL::ComPtr<Source>(source), removeHandler](
                             EventRegistrationToken token) { (kept.Get()->*removeHandler)(token); },
                         {}});
    const HRESULT added = (source->*addHandler)(handler, &removals_.back().token);
    if (FAILED(added)) removals_.pop_back();
    return added;
  }

  // The same with the handler made from `function`, whose interface the add_ method names:
  //   registrations.on(webView, &ICoreWebView2::add_ProcessFailed,
  //                    &ICoreWebView2::remove_ProcessFailed,
  //                    [](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) { ... });
  template <typename Source, typename Handler, typename Function>
  HRESULT on(Source* source,
             HRESULT (STDMETHODCALLTYPE Source::*addHandler)(Handler*, EventRegistrationToken*),
             HRESULT (STDMETHODCALLTYPE Source::*removeHandler)(EventRegistrationToken),
             Function function) {
    return add(source, addHandler, removeHandler, makeHandler<Handler>(std::move(function)).Get());
  }

  // Removes every handler added, the last first.
  void removeAll() noexcept {
    while (!removals_.empty()) {
      const Removal& last = removals_.back();
      last.remove(last.token);
      removals_.pop_back();
    }
  }

 private:
  struct Removal {
    std::function<void(EventRegistrationToken)> remove;
    EventRegistrationToken token;
  };
  std::vector<Removal> removals_;
};

}  // namespace orvalune::platform
