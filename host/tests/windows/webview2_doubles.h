#pragma once

// Stand-ins for the WebView2 runtime's side of a WebResourceRequested event, for machines
// without the runtime: the event's arguments, its request and deferral, and the
// environment's response factory. Only what the web view layer calls has a body; the rest
// answers E_NOTIMPL. Each records the thread it was called on.

#include <WebView2.h>
#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <string>

#include "platform/win32/com_object.h"

namespace orvalune::testing {

using platform::ComObject;

class FakeDeferral final : public ComObject<ICoreWebView2Deferral> {
 public:
  FakeDeferral() : ComObject(IID_ICoreWebView2Deferral) {}
  HRESULT STDMETHODCALLTYPE Complete() override;

  int completions = 0;
  DWORD completedOn = 0;
};

class FakeRequest final : public ComObject<ICoreWebView2WebResourceRequest> {
 public:
  explicit FakeRequest(std::wstring uri)
      : ComObject(IID_ICoreWebView2WebResourceRequest), uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Content(IStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders**) override {
    return E_NOTIMPL;
  }

 private:
  std::wstring uri_;
};

// What CreateWebResourceResponse was given, readable by the test.
class FakeResponse final : public ComObject<ICoreWebView2WebResourceResponse> {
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
  std::string body() const;  // the whole stream, read from its start

 private:
  Microsoft::WRL::ComPtr<IStream> content_;
};

class FakeEventArgs final : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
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

  Microsoft::WRL::ComPtr<FakeRequest> request;
  Microsoft::WRL::ComPtr<FakeDeferral> deferral;  // set once the layer asks for one
  Microsoft::WRL::ComPtr<FakeResponse> response;  // set by put_Response
  DWORD respondedOn = 0;
};

class FakeEnvironment final : public ComObject<ICoreWebView2Environment> {
 public:
  FakeEnvironment() : ComObject(IID_ICoreWebView2Environment) {}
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
};

// Dispatches the calling thread's messages until every deferral in `args` is completed or
// `timeoutMs` passes; returns whether all were completed.
template <typename Range>
bool pumpUntilCompleted(const Range& args, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    bool all = true;
    for (const auto& event : args) {
      if (event->deferral == nullptr || event->deferral->completions == 0) all = false;
    }
    if (all) return true;
    if (GetTickCount64() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace orvalune::testing
