#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvalune {

struct SemanticVersion {
  int major;
  int minor;
  int patch;
};

struct Rgba {
  std::uint8_t red, green, blue, alpha;
};

struct LogicalSize {
  int width;
  int height;
};

// Where each setting takes effect, on Linux (gtk/) and on Windows (win32/). Every field is
// either read by a platform or marked "none" there with the reason, so that no setting looks
// as if it did something it does not.
//
//   entryDocument, title, innerSize, minInnerSize, maxInnerSize, centred, background,
//   createdAtStart, resizable, closable, decorated, focusable, focused, visible, maximized,
//   fullscreen, alwaysOnTop, alwaysOnBottom, skipTaskbar
//                         both: the first address, the window's geometry, style and state
//   label                 GTK: the window's role (WM_WINDOW_ROLE). Win32: names the window
//                         in a failure to create it.
//   maximizable, minimizable
//                         Win32: the frame's buttons. GTK: none; GTK 3 has no switch for
//                         either, and window managers offer both on a resizable window.
//   visibleOnAllWorkspaces
//                         GTK: sticky. Win32: none; virtual desktops have no public
//                         interface for it.
//   contentProtected      Win32: display affinity. GTK: none; neither X11 nor Wayland lets a
//                         window refuse capture.
//   shadow                none on either: the window manager, or Windows for every framed
//                         window, draws it.
//   transparent           none on either: it would need a compositing visual (GTK) or the
//                         web view layer's cooperation (Win32), and the page paints an
//                         opaque background anyway.
//   scriptEnabled         both: the engine's settings (WebKitSettings; ICoreWebView2Settings
//                         in webview.cpp).
//   dragDropEnabled       none on either: WebKitGTK always handles drops, and WebView2 does by
//                         default (its external drop switch stays on), which is what true asks.
//   useHttpsScheme        none on either: each platform's appOrigin() fixes the origin, and
//                         neither offers an https form (the custom orvalune: scheme on GTK,
//                         http://orvalune.localhost on Win32), which is what false asks.
struct WindowSettings {
  std::string_view label;
  std::string_view entryDocument;  // relative to the application origin
  std::string_view title;
  LogicalSize innerSize;
  LogicalSize minInnerSize;
  std::optional<LogicalSize> maxInnerSize;
  bool centred;
  Rgba background;
  bool createdAtStart;
  bool resizable, maximizable, minimizable, closable;
  bool decorated, shadow;
  bool visible, focused, focusable;
  bool fullscreen, maximized, transparent, alwaysOnTop, alwaysOnBottom, visibleOnAllWorkspaces,
      contentProtected, skipTaskbar;
  bool dragDropEnabled;
  bool useHttpsScheme;
  bool scriptEnabled;
};

struct DevServer {
  std::string_view host;
  std::uint16_t port;
  std::string_view path;
};

// Where each field takes effect, as for WindowSettings above. The identity comes from the
// top CMakeLists.txt (identity.h), which hands the same values to the executable's file
// name, the desktop entry, the icons, the package and the Windows resources.
//
//   productName           both: the message of a failure to run. GTK: the application name.
//   identifier            both: the web view's data folder. GTK: the cache folder, the
//                         application id (X11 class, Wayland app id), the window icons'
//                         resource path. Win32: the window class.
//   windows               both: the shell, one window each
//   contentSecurityPolicy both: the serving core, on every HTML answer
//   devServer             the development build's first address; the delivered build holds
//                         no code that reads it
//   version, semver, description, executableName, authors
//                         none at run time: the host shows no about box and no version.
//                         They keep the configuration the product's whole identity; the
//                         files and packages that show them take them from CMake.
//   language              GTK: the web context's preferred languages, so the date field and
//                         JavaScript's default locale follow the page. Win32: none; the
//                         runtime takes the user's Windows display language unless an
//                         options object of the program's own sets one, and this host passes
//                         none.
//   frontendDist, packagingIcons
//                         none at run time: what the build packs and installs. CMake keeps
//                         its own copy (host/CMakeLists.txt; the icons in ORVALUNE_PNG_ICONS
//                         of CMakeLists.txt and host/icons/icon.ico), so moving either means
//                         changing it there.
struct HostConfig {
  std::string_view productName;
  std::string_view version;
  SemanticVersion semver;
  std::string_view identifier;
  std::string_view description;
  std::string_view executableName;
  std::string_view authors;
  std::string_view language;  // the lang of web/index.html, read from it by the build (BCP 47)
  std::array<WindowSettings, 1> windows;
  std::string_view contentSecurityPolicy;
  DevServer devServer;                             // never contacted by the delivered build
  std::string_view frontendDist;                   // build time only
  std::array<std::string_view, 4> packagingIcons;  // build time only
};

// Compiled in; the host reads no argument, environment setting or file.
const HostConfig& hostConfig();

}  // namespace orvalune
