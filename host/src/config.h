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
