#pragma once

// WebView2 reports every asynchronous result and event through a COM interface with one
// Invoke method. mingw-w64 has no WRL Callback<>, so this wraps a C++ callable in such an
// interface, with the reference counting COM expects.

#include <windows.h>
#include <wrl/client.h>

#include <new>
#include <tuple>
#include <utility>

#include "platform/win32/com_interfaces.h"
#include "platform/win32/com_object.h"

namespace orvalune::platform {

// What `function` returns, or the failure an exception it throws stands for: no exception
// may unwind into the runtime (or the system) that called the code.
template <typename Function>
HRESULT resultOf(Function&& function) noexcept {
  try {
    return std::forward<Function>(function)();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Runs `steps` in order until one fails, and returns the result of the last one run: what a
// chain of calls to the runtime gives, each only once the one before it succeeded.
template <typename... Steps>
HRESULT inOrder(Steps&&... steps) {
  HRESULT result = S_OK;
  static_cast<void>(((result = std::forward<Steps>(steps)(), SUCCEEDED(result)) && ...));
  return result;
}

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
class ComHandler<Interface, Function, std::tuple<Arguments...>> final
    : public ComObject<Interface> {
 public:
  ComHandler(const IID& iid, Function function)
      : ComObject<Interface>(iid), function_(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) noexcept override {
    return resultOf([&] { return function_(arguments...); });
  }

 private:
  Function function_;
};

template <typename Interface, typename Function>
Microsoft::WRL::ComPtr<Interface> makeHandler(Function function) {
  return Microsoft::WRL::ComPtr<Interface>(
      new ComHandler<Interface, Function>(iidOf<Interface>(), std::move(function)));
}

}  // namespace orvalune::platform
