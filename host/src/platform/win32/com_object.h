#pragma once

// The IUnknown part every COM object of our own needs (the web view's handlers, and the
// tests' stand-ins for the runtime's objects): QueryInterface for one interface and a
// thread-safe reference count. mingw-w64 has no WRL RuntimeClass to give it.

#include <windows.h>

#include <atomic>

namespace orvalune::platform {

// Starts with no reference: the first ComPtr that takes the object holds it. `iid` is the
// interface's IID_ constant from its header: mingw-w64 knows no __uuidof for interfaces
// that only MIDL_INTERFACE declares.
template <typename Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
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
  const IID& iid_;
  std::atomic<ULONG> references_{0};
};

}  // namespace orvalune::platform
