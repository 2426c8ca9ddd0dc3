#pragma once

#include <glib-object.h>

#include <memory>

namespace orvalune::platform {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// A reference of a GObject's own, let go with the pointer.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a reference of its own to `object`, which stays the caller's.
template <typename T>
GObjectPtr<T> addReference(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace orvalune::platform
