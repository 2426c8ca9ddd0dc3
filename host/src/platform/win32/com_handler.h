#pragma once

// WebView2 reports every asynchronous result and event through a COM interface with one
// Invoke method. mingw-w64 has no WRL Callback<>, so this wraps a C++ callable in such an
// interface, with the reference counting COM expects.

#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <tuple>
#include <utility>

namespace orvalune::platform {

template <typename Method>
struct InvokeSignature;

template <typename Interface, typename... Arguments>
struct InvokeSignature<HRESULT (STDMETHODCALLTYPE Interface::*)(Arguments...)> {
  using Tuple = std::tuple<Arguments...>;
};

template <typename Interface, typename Function,
          typename Arguments = typename InvokeSignature<decltype(&Interface::Invoke)>::Tuple>
class ComHandler;

template <typename Interface, typename Function, typename... Arguments>
class ComHandler<Interface, Function, std::tuple<Arguments...>> final : public Interface {
 public:
  ComHandler(const IID& iid, Function function) : iid_(iid), function_(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    return function_(arguments...);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~ComHandler() = default;

  const IID& iid_;
  Function function_;
  std::atomic<ULONG> references_{1};
};

// `iid` is the interface's IID_ constant from WebView2.h: mingw-w64 knows no __uuidof for
// interfaces that only MIDL_INTERFACE declares.
template <typename Interface, typename Function>
Microsoft::WRL::ComPtr<Interface> makeHandler(const IID& iid, Function function) {
  Microsoft::WRL::ComPtr<Interface> handler;
  handler.Attach(new ComHandler<Interface, Function>(iid, std::move(function)));
  return handler;
}

}  // namespace orvalune::platform
