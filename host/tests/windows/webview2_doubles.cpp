#include "webview2_doubles.h"

#include <objbase.h>

#include <vector>

namespace orvalune::testing {

using Microsoft::WRL::ComPtr;

namespace {

// ComPtr's CopyTo to a base interface needs __uuidof, which mingw-w64 lacks for these.
template <typename Interface, typename Object>
HRESULT handOut(const ComPtr<Object>& object, Interface** out) {
  *out = object.Get();
  if (*out != nullptr) (*out)->AddRef();
  return S_OK;
}

}  // namespace

HRESULT FakeDeferral::Complete() {
  ++completions;
  completedOn = GetCurrentThreadId();
  return S_OK;
}

HRESULT FakeRequest::get_Uri(LPWSTR* uri) {
  const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*uri == nullptr) return E_OUTOFMEMORY;
  std::copy(uri_.c_str(), uri_.c_str() + uri_.size() + 1, *uri);
  return S_OK;
}

FakeResponse::FakeResponse(IStream* content, int status, std::wstring reason, std::wstring headers)
    : ComObject(IID_ICoreWebView2WebResourceResponse),
      status(status),
      reason(std::move(reason)),
      headers(std::move(headers)),
      content_(content) {}

HRESULT FakeResponse::get_Content(IStream** content) {
  content_.CopyTo(content);
  return S_OK;
}

HRESULT FakeResponse::get_StatusCode(int* code) {
  *code = status;
  return S_OK;
}

std::string FakeResponse::body() const {
  std::string bytes;
  if (content_ == nullptr) return bytes;
  content_->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  std::vector<char> chunk(64 * 1024);
  ULONG read = 0;
  while (SUCCEEDED(content_->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &read)) &&
         read > 0) {
    bytes.append(chunk.data(), read);
  }
  return bytes;
}

FakeEventArgs::FakeEventArgs(std::wstring uri)
    : ComObject(IID_ICoreWebView2WebResourceRequestedEventArgs),
      request(new FakeRequest(std::move(uri))) {}

HRESULT FakeEventArgs::get_Request(ICoreWebView2WebResourceRequest** out) {
  return handOut(request, out);
}

HRESULT FakeEventArgs::put_Response(ICoreWebView2WebResourceResponse* out) {
  // Only responses of the fake environment reach here.
  response = static_cast<FakeResponse*>(out);
  respondedOn = GetCurrentThreadId();
  return S_OK;
}

HRESULT FakeEventArgs::GetDeferral(ICoreWebView2Deferral** out) {
  if (deferral == nullptr) deferral = new FakeDeferral();
  return handOut(deferral, out);
}

HRESULT FakeEnvironment::CreateWebResourceResponse(IStream* content, int statusCode,
                                                   LPCWSTR reasonPhrase, LPCWSTR headers,
                                                   ICoreWebView2WebResourceResponse** response) {
  ++responsesCreated;
  ComPtr<FakeResponse> created =
      new FakeResponse(content, statusCode, reasonPhrase != nullptr ? reasonPhrase : L"",
                       headers != nullptr ? headers : L"");
  return handOut(created, response);
}

}  // namespace orvalune::testing
