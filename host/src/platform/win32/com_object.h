#pragma once

// The IUnknown part every COM object of our own needs (the web view's handlers, and the
// tests' stand-ins for the runtime's objects): QueryInterface for one interface and a
// thread-safe reference count. mingw-w64 has no WRL RuntimeClass to give it.

#include <windows.h>

#include <atomic>

namespace orvalune::platform {

// QueryInterface of an object that is `Interface` (whose IID is `own`) and IUnknown, and
// nothing else; what the tests' stand-ins for the runtime's objects answer too.
template <typename Interface>
HRESULT queryOwnInterface(Interface* self, const IID& own, REFIID wanted, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(wanted, IID_IUnknown) || IsEqualIID(wanted, own)) {
    *object = self;
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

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
    return queryOwnInterface<Interface>(this, iid_, iid, object);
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
