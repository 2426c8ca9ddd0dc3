#include "platform/gtk/accessible_name.h"

#include <atk/atk.h>

#include <string>

namespace orvalune::platform {
namespace {

constexpr const char* kNameKey = "orvalune-application-name";

const gchar* applicationName(AtkObject* root) {
  return static_cast<const gchar*>(g_object_get_data(G_OBJECT(root), kNameKey));
}

}  // namespace

void nameAccessibleApplication(std::string_view productName) {
  // The accessible application is GTK's root object, and GTK 3 names it by the program
  // name (g_get_prgname) whatever it is given: the application id here, since that name is
  // also the window class and the Wayland app id, which must stay the identifier. Only the
  // root's own class answers for its name, so that answer is replaced, on the one root
  // there is.
  AtkObject* root = atk_get_root();
  if (root == nullptr) return;
  const std::string name(productName);
  g_object_set_data_full(G_OBJECT(root), kNameKey, g_strdup(name.c_str()), g_free);
  ATK_OBJECT_GET_CLASS(root)->get_name = applicationName;
}

}  // namespace orvalune::platform
