#pragma once

// Makes the web view a program's window rather than a browser tab. The user's work lives
// in the page's memory, so whatever would replace the page loses it.

#include <WebView2.h>

#include <string>

#include "platform/win32/event_registrations.h"

namespace orvalune::platform {

// The engine's settings of a program's window: no host objects, web messages only when
// `webMessages` (the product lists commands), no status bubble, no autofill or password
// saving, no zoom by keys or pinch, no swipe back and forward, and no browser keys or dev
// tools. What a runtime too old to know a setting lacks is left as it is: the window starts
// all the same.
HRESULT lockDownSettings(ICoreWebView2* webView, BOOL scriptEnabled, BOOL webMessages);

// The page never leaves `pageOrigin` (the core's navigation policy decides, and what it
// hands out opens in the system's handler), no second window opens, no permission is
// granted or asked for, the context menu keeps editing entries only and, on a runtime
// without the switch for them, the browser's keys are caught at `controller`. Every handler goes
// into `registrations`, which removes it.
HRESULT lockDown(ICoreWebView2Controller* controller, ICoreWebView2* webView,
                 std::string pageOrigin, EventRegistrations& registrations);

}  // namespace orvalune::platform
