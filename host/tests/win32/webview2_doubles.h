#pragma once

// Stand-ins for the WebView2 runtime's side of a WebResourceRequested event, for machines
// without the runtime: the event's arguments, its request and deferral, and the
// environment's response factory; and for the way back to the window's thread, for a
// responder driven without a window. Only what the web view layer calls has a body; the rest
// answers E_NOTIMPL. Each records the thread it was called on.
//
// They are as strict as the runtime's documented rules: each counts the references the
// layer holds on it and is never freed while the test runs, so a reference kept for ever
// or released once too often shows in unbalancedReferences() instead of as a crash; and
// each can refuse what the runtime may refuse (a deferral, a response, the response's
// assignment, the request's address), so the layer's answer to every such failure can be
// seen.

#include <WebView2.h>
#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/com_object.h"
#include "platform/win32/ui_thread.h"

namespace orvalune::testing {

// The reference count of one stand-in, by the name of its kind.
class Counted {
 public:
  explicit Counted(const char* kind);
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  virtual ~Counted() = default;

  const char* const kind;

 protected:
  std::atomic<long> references_{0};

  friend std::vector<std::string> unbalancedReferences();
};

// IUnknown for one interface over a count that the stand-in keeps: Release never frees.
template <typename Interface>
class CountedObject : public Interface, public Counted {
 public:
  CountedObject(const IID& iid, const char* kind) : Counted(kind), iid_(iid) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return platform::queryOwnInterface<Interface>(this, iid_, iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }

 private:
  const IID& iid_;
};

// One line for every stand-in made so far whose count is not back at zero.
std::vector<std::string> unbalancedReferences();
// Frees every stand-in made so far; none may be used afterwards.
void freeStandIns();

class FakeDeferral final : public CountedObject<ICoreWebView2Deferral> {
 public:
  FakeDeferral() : CountedObject(IID_ICoreWebView2Deferral, "deferral") {}
  HRESULT STDMETHODCALLTYPE Complete() override;

  int completions = 0;
  DWORD completedOn = 0;
};

class FakeRequest final : public CountedObject<ICoreWebView2WebResourceRequest> {
 public:
  explicit FakeRequest(std::wstring uri)
      : CountedObject(IID_ICoreWebView2WebResourceRequest, "request"), uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders**) override {
    return E_NOTIMPL;
  }

  bool refuseUri = false;

 private:
  std::wstring uri_;
};

// What CreateWebResourceResponse was given, readable by the test.
class FakeResponse final : public CountedObject<ICoreWebView2WebResourceResponse> {
 public:
  FakeResponse(IStream* content, int status, std::wstring reason, std::wstring headers);
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR) override { return E_NOTIMPL; }

  int status;
  std::wstring reason;
  std::wstring headers;
  std::string body() const;  // the whole stream, read from its start; empty without one

 private:
  Microsoft::WRL::ComPtr<IStream> content_;
};

class FakeEventArgs final : public CountedObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  explicit FakeEventArgs(std::wstring uri);
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT*) override {
    return E_NOTIMPL;
  }

  // Whether a request would go on to the network: it was left without a response, either
  // when the event returned without a deferral or when its deferral was completed.
  bool leftUnanswered() const;

  // The stand-ins reach each other without references of their own, so the counts are
  // the layer's alone.
  FakeRequest* request;
  FakeDeferral* deferral = nullptr;  // set once the layer asks for one
  FakeResponse* response = nullptr;  // set by put_Response
  DWORD respondedOn = 0;
  int responses = 0;  // put_Response calls that took
  // Refused the next time each is asked for.
  bool refuseDeferral = false;
  bool refusePutResponse = false;
};

class FakeEnvironment final : public CountedObject<ICoreWebView2Environment> {
 public:
  FakeEnvironment() : CountedObject(IID_ICoreWebView2Environment, "environment") {}
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
      ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
    return E_NOTIMPL;
  }

  std::atomic<int> responsesCreated{0};
  std::atomic<int> responsesToRefuse{0};  // the next so many calls fail with E_OUTOFMEMORY
};

// The window's thread without a window, for a responder driven alone: work posted from
// any thread waits until the test's thread runs it (pumpUntil does), in order. As
// strict as the window's own: once ended, a post is refused and counted, and its work is
// never run.
class FakeUiThread final : public platform::UiThread {
 public:
  bool post(platform::UiWork work) override;
  // Runs what waits, on the calling thread: the test's own, through pumpUntil.
  void runPosted();
  // What waits is let go without running; every later post is refused.
  void end();

  std::atomic<int> refusedPosts{0};

 private:
  std::mutex lock_;
  std::deque<platform::UiWork> queue_;
  bool ended_ = false;
};

// Dispatches the thread's messages until `done` holds or `timeoutMs` passes.
template <typename Done>
bool dispatchUntil(Done done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// As dispatchUntil, running what waits for `ui` as well.
template <typename Done>
bool pumpUntil(FakeUiThread& ui, Done done, DWORD timeoutMs) {
  return dispatchUntil(
      [&] {
        ui.runPosted();
        return done();
      },
      timeoutMs);
}

// As pumpUntil, until every deferral in `args` is completed or `timeoutMs` passes; returns
// whether all were completed.
template <typename Range>
bool pumpUntilCompleted(FakeUiThread& ui, const Range& args, DWORD timeoutMs) {
  return pumpUntil(
      ui,
      [&] {
        for (const auto& event : args) {
          if (event->deferral == nullptr || event->deferral->completions == 0) return false;
        }
        return true;
      },
      timeoutMs);
}

}  // namespace orvalune::testing
