#pragma once

// The web view's requests for the application origin, answered by the serving core.

#include <WebView2.h>
#include <shlwapi.h>
#include <windows.h>
#include <wrl/client.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "assets.h"
#include "platform/win32/ui_thread.h"

namespace orvalune::platform {

// What answers a request: the embedded table, the configured policy and the origin the
// answers name. Read-only and shared with worker threads.
struct AppServing {
  const AssetTable& assets;
  std::string_view policy;
  std::string_view origin;
};

// Makes the stream of a response's body from its bytes, holding one reference, or returns
// nothing. SHCreateMemStream, which copies the bytes, unless a test needs one that fails.
using MakeStream = IStream*(WINAPI*)(const BYTE* bytes, UINT size);

// Answers WebResourceRequested events. A request the runtime leaves without a response
// goes on to the network, where the origin's .localhost name is the loopback address, so
// every request of the origin gets one, a 500 without a body when the answer cannot be
// made; every request of another origin is answered at once with a 403 without a body,
// so that nothing the web view asks for leaves the program. Each request of the origin
// gets a deferral, and its answer, stream and header text included, is made on a
// thread-pool thread; the response is created, set and completed on the window's thread,
// which created the responder and whose loop runs what is posted to `ui`, as WebView2
// requires.
class WebResourceResponder {
 public:
  // Returns nothing when its workers' group cannot be made; GetLastError says why.
  static std::unique_ptr<WebResourceResponder> create(ICoreWebView2Environment* environment,
                                                      AppServing serving,
                                                      std::shared_ptr<UiThread> ui,
                                                      MakeStream makeStream = SHCreateMemStream);
  // Waits for the answers still on the workers and gives them, on the calling thread,
  // which must be the one that created the responder.
  ~WebResourceResponder();
  WebResourceResponder(const WebResourceResponder&) = delete;
  WebResourceResponder& operator=(const WebResourceResponder&) = delete;

  // For the event handler of every request the web view makes; call on the responder's
  // thread. Returns S_OK once the request has its response.
  HRESULT handle(ICoreWebView2WebResourceRequestedEventArgs* args) noexcept;

 private:
  struct PendingAnswer;

  WebResourceResponder(ICoreWebView2Environment* environment, AppServing serving,
                       std::shared_ptr<UiThread> ui, MakeStream makeStream);
  static void CALLBACK answerOnWorker(PTP_CALLBACK_INSTANCE instance, void* pending);
  void send(std::unique_ptr<PendingAnswer> pending) const noexcept;
  void deliver(PendingAnswer& pending) const noexcept;
  void deliverReady() const noexcept;
  HRESULT respondWithServerError(ICoreWebView2WebResourceRequestedEventArgs& args) const noexcept;
  HRESULT forbid(ICoreWebView2WebResourceRequestedEventArgs& args) const noexcept;

  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  AppServing serving_;
  MakeStream makeStream_;
  std::wstring serverErrorHeaders_;
  std::shared_ptr<UiThread> ui_;
  // The workers of the process's pool, as members of a group the destructor waits for.
  TP_CALLBACK_ENVIRON workers_{};
  PTP_CLEANUP_GROUP workersGroup_ = nullptr;
  // Answers made on the workers, waiting for the window's thread: given by the work posted
  // after each, or at the latest when the responder ends.
  mutable std::mutex readyLock_;
  mutable std::vector<std::unique_ptr<PendingAnswer>> ready_;
  // What the posted work finds the responder by, gone with it.
  std::shared_ptr<const WebResourceResponder*> self_;
};

}  // namespace orvalune::platform
