#include "platform/gtk/content_filter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace orvalune::platform {
namespace {

constexpr std::string_view kIdentifierPrefix = "origin-only-";

// A rule's url-filter is a regular expression: one that matches addresses starting with
// `text` as written.
std::string prefixPattern(std::string_view text) {
  std::string pattern("^");
  for (const char c : text) {
    if (std::string_view(R"(\.*+?^$()[]{}|)").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

std::string jsonString(std::string_view text) {
  std::string quoted("\"");
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string identifierFor(const std::string& rules) {
  g_autofree char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, rules.c_str(), -1);
  return std::string(kIdentifierPrefix) + std::string(digest, 16);
}

// One load, and the compiling that may follow it.
struct Pending {
  GObjectPtr<WebKitUserContentFilterStore> store;
  GObjectPtr<GCancellable> cancellable;
  std::string identifier;
  std::string rules;
  FilterReady done;
  gpointer data;
};

// WebKitGTK refuses a removal without a callback, and removes nothing then. A filter that
// stays behind costs only room in the cache, so its failure is left unsaid: the error
// stream is for the program's own failures.
void onRemoved(GObject* store, GAsyncResult* result, gpointer) {
  webkit_user_content_filter_store_remove_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result,
                                                 nullptr);
}

void onIdentifiers(GObject* store, GAsyncResult* result, gpointer current) {
  std::unique_ptr<std::string> kept(static_cast<std::string*>(current));
  g_auto(GStrv) identifiers = webkit_user_content_filter_store_fetch_identifiers_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result);
  for (char** identifier = identifiers; identifier && *identifier; ++identifier) {
    if (g_str_has_prefix(*identifier, kIdentifierPrefix.data()) && *kept != *identifier) {
      webkit_user_content_filter_store_remove(WEBKIT_USER_CONTENT_FILTER_STORE(store), *identifier,
                                              nullptr, onRemoved, nullptr);
    }
  }
}

// Rules compiled for an earlier version of the program would otherwise stay in the user's
// cache for good.
void removeOthers(WebKitUserContentFilterStore* store, const std::string& kept) {
  webkit_user_content_filter_store_fetch_identifiers(store, nullptr, onIdentifiers,
                                                     new std::string(kept));
}

void onSaved(GObject* store, GAsyncResult* result, gpointer pendingData) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(pendingData));
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserContentFilter) filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (g_cancellable_is_cancelled(pending->cancellable.get())) return;
  if (filter) removeOthers(pending->store.get(), pending->identifier);
  pending->done(filter, error, pending->data);
}

void onLoaded(GObject* store, GAsyncResult* result, gpointer pendingData) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(pendingData));
  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserContentFilter) filter = webkit_user_content_filter_store_load_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (g_cancellable_is_cancelled(pending->cancellable.get())) return;
  if (filter) {
    pending->done(filter, nullptr, pending->data);
    return;
  }
  // Not compiled yet, or compiled by another version of the engine, which reports both as
  // not found: compiled now and kept for the next start.
  g_autoptr(GBytes) source = g_bytes_new(pending->rules.data(), pending->rules.size());
  const std::string identifier = pending->identifier;
  GCancellable* cancellable = pending->cancellable.get();
  webkit_user_content_filter_store_save(WEBKIT_USER_CONTENT_FILTER_STORE(store), identifier.c_str(),
                                        source, cancellable, onSaved, pending.release());
}

}  // namespace

std::string originOnlyRules(const std::vector<std::string>& allowed) {
  // Every kind of load but "popup": a window.open is never loaded in the program, and the
  // navigation policy hands one the user asked for to the system's browser, which the
  // engine, asking the filter first, would otherwise never let it see.
  std::string rules =
      R"([{"trigger":{"url-filter":".*","resource-type":["document","image","style-sheet",)"
      R"("script","font","raw","svg-document","media"]},"action":{"type":"block"}})";
  for (const std::string& prefix : allowed) {
    rules.append(R"(,{"trigger":{"url-filter":)")
        .append(jsonString(prefixPattern(prefix)))
        .append(R"(},"action":{"type":"ignore-previous-rules"}})");
  }
  return rules + "]";
}

void loadContentFilter(WebKitUserContentFilterStore* store, const std::string& rules,
                       GCancellable* cancellable, FilterReady done, gpointer data) {
  auto* pending = new Pending{
      addReference(store), addReference(cancellable), identifierFor(rules), rules, done, data};
  webkit_user_content_filter_store_load(store, pending->identifier.c_str(), cancellable, onLoaded,
                                        pending);
}

}  // namespace orvalune::platform
