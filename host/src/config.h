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

// Where each setting takes effect. Every field is either read by a platform or listed here
// with the reason it has no counterpart there; a setting nothing reads must not look as if
// it did something.
//
//   label                 GTK: the window's role (WM_WINDOW_ROLE)
//   entryDocument         the web view's first address on the application origin
//   title                 the window's title
//   innerSize, minInnerSize, maxInnerSize, centred
//                         GTK: default size, geometry hints, placement
//   background            the window's and the web view's colour until the page paints
//   createdAtStart        whether the shell opens the window at start
//   resizable, closable, decorated, focusable, alwaysOnTop, alwaysOnBottom,
//   visibleOnAllWorkspaces, skipTaskbar, maximized, fullscreen, visible, focused
//                         GTK: the matching gtk_window_* call
//   scriptEnabled         the web view's engine settings
//   maximizable, minimizable
//                         GTK: none. GTK 3 has no switch for either button; the window
//                         manager offers both as long as the window is resizable.
//   shadow                GTK: none. The window manager draws (or not) the shadow.
//   transparent           GTK: none. It would need an RGBA visual and a compositor, and
//                         the page paints an opaque background anyway.
//   contentProtected      GTK: none. Neither X11 nor Wayland lets a window refuse capture.
//   dragDropEnabled       GTK: none. WebKitGTK always handles drops; true is what it does.
//   useHttpsScheme        GTK: none. The page is served on the custom orvalune: scheme,
//                         which has no http/https form to choose between.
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
// top CMakeLists.txt, which also hands it to the desktop entry, the installed icons and the
// package; the fields that no running host reads are marked.
//
//   productName           GTK: the application name; the message of a failure to run
//   identifier            GTK: the web view's data and cache folders, the application id
//                         (X11 class, Wayland app id), the window icons' resource path
//   windows               the shell, one window each
//   contentSecurityPolicy the serving core, on every HTML answer
//   devServer             the development build's first address; the delivered build
//                         holds no code that reads it
//   version, semver, description, executableName, authors
//                         no run-time reader: the host shows no about box and no version.
//                         They stay so the configuration is the product's whole identity;
//                         the build derives the file name, the desktop entry and the
//                         package from the same CMake values.
//   frontendDist, packagingIcons
//                         build time only: what the build packs and installs. CMake reads
//                         its own copy of them (host/CMakeLists.txt, packaging.cmake), so
//                         moving either means changing it there.
struct HostConfig {
  std::string_view productName;
  std::string_view version;
  SemanticVersion semver;
  std::string_view identifier;
  std::string_view description;
  std::string_view executableName;
  std::string_view authors;
  std::string_view language;  // the page's language (lang of web/index.html), as a BCP 47 tag
  std::array<WindowSettings, 1> windows;
  std::string_view contentSecurityPolicy;
  DevServer devServer;                             // never contacted by the delivered build
  std::string_view frontendDist;                   // build time only
  std::array<std::string_view, 4> packagingIcons;  // build time only
};

// Compiled in; the host reads no argument, environment setting or file.
const HostConfig& hostConfig();

}  // namespace orvalune
