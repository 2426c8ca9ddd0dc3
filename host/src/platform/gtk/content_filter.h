#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace orvalune::platform {

// The engine's content-blocker rules that block every load whose address starts with none
// of `allowed` (each a scheme and ":", or an origin and "/"), as WebKit's rule list JSON;
// a window.open is left to the navigation policy.
std::string originOnlyRules(const std::vector<std::string>& allowed);

// Called on the main loop with the compiled rules, or with why they could be neither
// loaded nor compiled; `data` is what loadContentFilter was given.
using FilterReady = void (*)(WebKitUserContentFilter* filter, const GError* error, gpointer data);

// Loads `rules` compiled from `store`, compiling and keeping them there when they are not
// yet: compiling costs far more than loading, and happens once per set of rules (they are
// kept under a digest of their text, so changed rules are compiled anew, and the ones an
// earlier version compiled are removed) and after an update of the engine. `done` is never
// called once `cancellable` is cancelled.
void loadContentFilter(WebKitUserContentFilterStore* store, const std::string& rules,
                       GCancellable* cancellable, FilterReady done, gpointer data);

}  // namespace orvalune::platform
