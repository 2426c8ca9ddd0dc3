#include "webview2_doubles.h"

#include <objbase.h>

#include <memory>
#include <mutex>
#include <utility>

namespace orvalune::testing {

namespace {

struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<Counted>> made;
};

Registry& registry() {
  static Registry standIns;
  return standIns;
}

// ComPtr's CopyTo to a base interface needs __uuidof, which mingw-w64 lacks for these.
template <typename Interface, typename Object>
HRESULT handOut(Object* object, Interface** out) {
  *out = object;
  // The caller receives a reference of its own, as COM expects of an out parameter; without it the
  // caller's Release would unbalance the count.
  if (*out != nullptr) (*out)->AddRef();
  return S_OK;
}

}  // namespace

Counted::Counted(const char* kind) : kind(kind) {
  Registry& standIns = registry();
  const std::lock_guard hold(standIns.lock);
  standIns.made.emplace_back(this);
}

// A positive number is references never returned, a negative one releases too many: "response: 1"
// or "response: -1".
std::vector<std::string> unbalancedReferences() {
  Registry& standIns = registry();
  const std::lock_guard hold(standIns.lock);
  std::vector<std::string> lines;
  for (const auto& made : standIns.made) {
    const long left = made->references_;
    if (left != 0) lines.push_back(std::string(made->kind) + ": " + std::to_string(left));
  }
  return lines;
}

void freeStandIns() {
  Registry& standIns = registry();
  std::vector<std::unique_ptr<Counted>> made;
  {
    const std::lock_guard hold(standIns.lock);
    made.swap(standIns.made);
  }
}

bool FakeUiThread::post(platform::UiWork work) {
  std::unique_lock hold(lock_);
  if (ended_) {
    hold.unlock();
    ++refusedPosts;
    return false;
  }
  queue_.push_back(std::move(work));
  return true;
}

void FakeUiThread::runPosted() {
  std::deque<platform::UiWork> batch;
  {
    const std::lock_guard hold(lock_);
    // The batch runs without the lock, so a work may itself post; what it posts waits for the next
    // call.
    batch.swap(queue_);
  }
  for (auto& work : batch) work();
}

void FakeUiThread::end() {
  // Declared before the guard and so destroyed after it: the dropped works, with all they
  // captured, are released once the lock is free.
  std::deque<platform::UiWork> left;
  const std::lock_guard hold(lock_);
  ended_ = true;
  left.swap(queue_);
}

HRESULT FakeDeferral::Complete() {
  ++completions;
  completedOn = GetCurrentThreadId();
  return S_OK;
}

HRESULT FakeRequest::get_Uri(LPWSTR* uri) {
  *uri = nullptr;
  // This refusal stays in force for later calls, unlike those of the event arguments, which reset
  // themselves.
  if (refuseUri) return E_OUTOFMEMORY;
  const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
  *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*uri == nullptr) return E_OUTOFMEMORY;
  std::copy(uri_.c_str(), uri_.c_str() + uri_.size() + 1, *uri);
  return S_OK;
}

FakeResponse::FakeResponse(IStream* content, int status, std::wstring reason, std::wstring headers)
    : CountedObject(IID_ICoreWebView2WebResourceResponse, "response"),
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
  // Rewinding first lets a test read the body repeatedly, wherever the last reader stopped.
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
    : CountedObject(IID_ICoreWebView2WebResourceRequestedEventArgs, "event arguments"),
      request(new FakeRequest(std::move(uri))) {}

HRESULT FakeEventArgs::get_Request(ICoreWebView2WebResourceRequest** out) {
  return handOut(request, out);
}

HRESULT FakeEventArgs::put_Response(ICoreWebView2WebResourceResponse* out) {
  // Refuses once and records nothing, so a second attempt succeeds and counts as the first
  // response.
  if (refusePutResponse) {
    refusePutResponse = false;
    return E_OUTOFMEMORY;
  }
  // Only responses of the fake environment reach here.
  response = static_cast<FakeResponse*>(out);
  respondedOn = GetCurrentThreadId();
  ++responses;
  return S_OK;
}

HRESULT FakeEventArgs::GetDeferral(ICoreWebView2Deferral** out) {
  *out = nullptr;
  if (refuseDeferral) {
    refuseDeferral = false;
    return E_OUTOFMEMORY;
  }
  // Repeated calls hand out the same deferral, so its completions add up in one place.
  if (deferral == nullptr) deferral = new FakeDeferral();
  return handOut(deferral, out);
}

bool FakeEventArgs::leftUnanswered() const { return response == nullptr; }

HRESULT FakeEnvironment::CreateWebResourceResponse(IStream* content, int statusCode,
                                                   LPCWSTR reasonPhrase, LPCWSTR headers,
                                                   ICoreWebView2WebResourceResponse** response) {
  *response = nullptr;
  for (int left = responsesToRefuse; left > 0;) {
    // Takes one refusal off the count; a failed exchange reloads `left` and tries again. With 1
    // left and two threads calling, exactly one is refused.
    if (responsesToRefuse.compare_exchange_weak(left, left - 1)) return E_OUTOFMEMORY;
  }
  ++responsesCreated;
  return handOut(new FakeResponse(content, statusCode, reasonPhrase != nullptr ? reasonPhrase : L"",
                                  headers != nullptr ? headers : L""),
                 response);
}

}  // namespace orvalune::testing
