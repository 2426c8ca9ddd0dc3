#pragma once

// The IID of each WebView2 interface the web view layer names, found from the interface's
// type: mingw-w64 knows no __uuidof for interfaces that only MIDL_INTERFACE declares, so
// each is listed here once, beside its IID_ constant from WebView2.h.

#include <WebView2.h>
#include <wrl/client.h>

namespace orvalune::platform {

template <typename Interface>
const IID& iidOf() = delete;

// One line an interface; a macro, since each needs its own IID_ name pasted in.
#define ORVALUNE_IID_OF(Interface)       \
  template <>                            \
  inline const IID& iidOf<Interface>() { \
    return IID_##Interface;              \
  }

ORVALUNE_IID_OF(ICoreWebView2_11)
ORVALUNE_IID_OF(ICoreWebView2_22)
ORVALUNE_IID_OF(ICoreWebView2AcceleratorKeyPressedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2ContentLoadingEventHandler)
ORVALUNE_IID_OF(ICoreWebView2ContextMenuRequestedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2Controller2)
ORVALUNE_IID_OF(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler)
ORVALUNE_IID_OF(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler)
ORVALUNE_IID_OF(ICoreWebView2NavigationStartingEventArgs3)
ORVALUNE_IID_OF(ICoreWebView2NavigationStartingEventHandler)
ORVALUNE_IID_OF(ICoreWebView2NewWindowRequestedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2PermissionRequestedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2ProcessFailedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2Settings3)
ORVALUNE_IID_OF(ICoreWebView2Settings4)
ORVALUNE_IID_OF(ICoreWebView2Settings5)
ORVALUNE_IID_OF(ICoreWebView2Settings6)
ORVALUNE_IID_OF(ICoreWebView2Settings8)
ORVALUNE_IID_OF(ICoreWebView2WebMessageReceivedEventHandler)
ORVALUNE_IID_OF(ICoreWebView2WebResourceRequestedEventHandler)

#undef ORVALUNE_IID_OF

// The object's newer interface, or none where the installed runtime predates it.
template <typename Interface>
Microsoft::WRL::ComPtr<Interface> queryNewer(IUnknown* object) {
  Microsoft::WRL::ComPtr<Interface> answer;
  if (FAILED(object->QueryInterface(iidOf<Interface>(),
                                    reinterpret_cast<void**>(answer.GetAddressOf())))) {
    answer.Reset();
  }
  return answer;
}

}  // namespace orvalune::platform
