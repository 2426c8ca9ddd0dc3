#include "platform/win32/web_resource.h"

#include <objbase.h>

#include <optional>
#include <string>
#include <utility>

#include "navigation.h"
#include "platform/win32/text.h"
#include "serve.h"

namespace orvalune::platform {

using Microsoft::WRL::ComPtr;

struct WebResourceResponder::PendingAnswer {
  const WebResourceResponder& responder;
  std::string address;
  // Both belong to the window's thread: taken there, used and released only there. The
  // deferral is missing when the runtime gave none and the answer is given in the event.
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
  ComPtr<ICoreWebView2Deferral> deferral;
  // Made by prepare, on a worker; read on the window's thread after the post.
  bool made = false;  // otherwise the answer is a 500 without a body
  int status = 0;
  ComPtr<IStream> content{};
  std::wstring headers{};

  void prepare() noexcept;
};

namespace {

const wchar_t* reasonPhrase(int status) {
  switch (status) {
    case 200:
      return L"OK";
    case 403:
      return L"Forbidden";
    case 500:
      return L"Internal Server Error";
    default:
      return L"";
  }
}

std::wstring headerLines(const HttpResponse& response) {
  std::string lines;
  for (const auto& [name, value] : response.headers) {
    lines += name;
    lines += ": ";
    lines += value;
    lines += "\r\n";
  }
  return widen(lines);
}

// The request's address, or nothing when the runtime cannot give it.
std::optional<std::string> addressOf(ICoreWebView2WebResourceRequestedEventArgs& args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  LPWSTR uri = nullptr;
  if (FAILED(args.get_Request(&request)) || FAILED(request->get_Uri(&uri)) || uri == nullptr) {
    return std::nullopt;
  }
  const CoTaskString owned(uri);
  return narrow(uri);
}

}  // namespace

// Decompressing the script and copying it into its stream take milliseconds; this runs
// where the window's thread does not wait for it. Whatever fails, the answer is a 500.
void WebResourceResponder::PendingAnswer::prepare() noexcept {
  try {
    const AppServing& serving = responder.serving_;
    const HttpResponse response =
        serveAppRequest(serving.assets, serving.policy, address, serving.origin);
    content.Attach(responder.makeStream_(reinterpret_cast<const BYTE*>(response.body.data()),
                                         static_cast<UINT>(response.body.size())));
    if (content == nullptr) return;
    headers = headerLines(response);
    status = response.status;
    made = true;
  } catch (...) {
    made = false;
  }
}

WebResourceResponder::WebResourceResponder(ICoreWebView2Environment* environment,
                                           AppServing serving, std::shared_ptr<UiThread> ui,
                                           MakeStream makeStream)
    : environment_(environment),
      serving_(serving),
      makeStream_(makeStream),
      ui_(std::move(ui)),
      self_(std::make_shared<const WebResourceResponder*>(this)) {}

std::unique_ptr<WebResourceResponder> WebResourceResponder::create(
    ICoreWebView2Environment* environment, AppServing serving, std::shared_ptr<UiThread> ui,
    MakeStream makeStream) {
  std::unique_ptr<WebResourceResponder> responder(
      new WebResourceResponder(environment, serving, std::move(ui), makeStream));
  responder->serverErrorHeaders_ = headerLines(serverError(serving.origin));
  responder->workersGroup_ = CreateThreadpoolCleanupGroup();
  if (responder->workersGroup_ == nullptr) return nullptr;
  InitializeThreadpoolEnvironment(&responder->workers_);
  SetThreadpoolCallbackCleanupGroup(&responder->workers_, responder->workersGroup_, nullptr);
  return responder;
}

// The web view may be closing, but an answer given late still keeps its request from the
// network; and the event arguments may only be released on this thread.
WebResourceResponder::~WebResourceResponder() {
  if (workersGroup_ != nullptr) {
    CloseThreadpoolCleanupGroupMembers(workersGroup_, FALSE, nullptr);
    CloseThreadpoolCleanupGroup(workersGroup_);
    DestroyThreadpoolEnvironment(&workers_);
  }
  deliverReady();
}

HRESULT WebResourceResponder::handle(ICoreWebView2WebResourceRequestedEventArgs* args) noexcept {
  if (args == nullptr) return E_POINTER;
  std::unique_ptr<PendingAnswer> pending;
  try {
    std::optional<std::string> address = addressOf(*args);
    // An address that cannot be read is answered as the origin's would be when it fails:
    // either way the request gets a response and goes nowhere.
    if (!address) return respondWithServerError(*args);
    switch (decideRequest(*address, {serving_.origin})) {
      case RequestVerdict::Serve:
        break;
      case RequestVerdict::LetThrough:
        return S_OK;
      case RequestVerdict::Refuse:
        return forbid(*args);
    }

    pending.reset(new PendingAnswer{*this, std::move(*address), args, nullptr});
    if (FAILED(args->GetDeferral(&pending->deferral))) {
      // Without a deferral the response must be set before the event returns.
      pending->deferral = nullptr;
      pending->prepare();
      deliver(*pending);
      return S_OK;
    }
    if (TrySubmitThreadpoolCallback(answerOnWorker, pending.get(), &workers_)) {
      pending.release();
      return S_OK;
    }
    // No worker to be had: answering late would be worse than answering here.
    pending->prepare();
    deliver(*pending);
    return S_OK;
  } catch (...) {
    // Only memory can have run out on the way; the request still gets its answer.
    const HRESULT answered = respondWithServerError(*args);
    if (SUCCEEDED(answered) && pending != nullptr && pending->deferral != nullptr) {
      pending->deferral->Complete();
    }
    return answered;
  }
}

void CALLBACK WebResourceResponder::answerOnWorker(PTP_CALLBACK_INSTANCE, void* data) {
  std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  pending->prepare();
  pending->responder.send(std::move(pending));
}

// The answer waits with the responder; the work posted after it gives every answer then
// waiting. A post refused leaves it for the next, or for the responder's end.
void WebResourceResponder::send(std::unique_ptr<PendingAnswer> pending) const noexcept {
  try {
    {
      const std::lock_guard hold(readyLock_);
      ready_.push_back(std::move(pending));
    }
    ui_->post([responder = std::weak_ptr(self_)] {
      if (const auto self = responder.lock()) (*self)->deliverReady();
    });
  } catch (...) {
    // No memory even to keep it: its event arguments are let go on this thread, against
    // the runtime's rule, rather than never.
  }
}

void WebResourceResponder::deliverReady() const noexcept {
  std::vector<std::unique_ptr<PendingAnswer>> waiting;
  {
    const std::lock_guard hold(readyLock_);
    waiting.swap(ready_);
  }
  for (const auto& pending : waiting) deliver(*pending);
}

// On the window's thread: the answer made on the worker, or a 500 where it could not be
// made or the runtime refuses it. Completing a deferral without a response would send the
// request on to the network, so when not even the 500 can be given the deferral is left
// uncompleted and the request waits instead.
void WebResourceResponder::deliver(PendingAnswer& pending) const noexcept {
  HRESULT result = E_FAIL;
  if (pending.made) {
    ComPtr<ICoreWebView2WebResourceResponse> response;
    result = environment_->CreateWebResourceResponse(pending.content.Get(), pending.status,
                                                     reasonPhrase(pending.status),
                                                     pending.headers.c_str(), &response);
    if (SUCCEEDED(result)) result = pending.args->put_Response(response.Get());
  }
  if (FAILED(result)) result = respondWithServerError(*pending.args.Get());
  if (SUCCEEDED(result) && pending.deferral != nullptr) pending.deferral->Complete();
}

// At once, without a deferral: a request the runtime started before the page's policy
// or the navigation's cancellation stopped it (or one the policy lets through, such as
// the IPC origin it names) must not wait for a worker while the runtime might send it on.
HRESULT WebResourceResponder::forbid(
    ICoreWebView2WebResourceRequestedEventArgs& args) const noexcept {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  HRESULT result =
      environment_->CreateWebResourceResponse(nullptr, 403, reasonPhrase(403), L"", &response);
  if (SUCCEEDED(result)) result = args.put_Response(response.Get());
  return result;
}

HRESULT WebResourceResponder::respondWithServerError(
    ICoreWebView2WebResourceRequestedEventArgs& args) const noexcept {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  HRESULT result = environment_->CreateWebResourceResponse(nullptr, 500, reasonPhrase(500),
                                                           serverErrorHeaders_.c_str(), &response);
  if (SUCCEEDED(result)) result = args.put_Response(response.Get());
  return result;
}

}  // namespace orvalune::platform
