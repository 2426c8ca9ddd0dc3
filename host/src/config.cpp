#include "config.h"

#include "identity.h"

namespace orvalune {
namespace {

// connect-src names an IPC origin because the policy keeps the shape every
// derived product expects; this host offers no bridge, so nothing listens there.
// WebAssembly is refused with eval; a page that needs it adds 'wasm-unsafe-eval' to
// script-src, which still refuses eval and new Function. The tests read this text from
// the build, except the one that holds it word for word (host/tests/policy_test.cpp).
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; "
    "script-src 'self'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; "
    "connect-src 'self' ipc: http://ipc.localhost; "
    "object-src 'none'; "
    "frame-src 'none'; "
    "frame-ancestors 'none'; "
    "base-uri 'self'";

constexpr WindowSettings kMainWindow{
    .label = "main",
    .entryDocument = "index.html",
    .title = identity::windowTitle,
    .innerSize = {1280, 800},
    .minInnerSize = {1024, 640},
    .maxInnerSize = std::nullopt,
    .centred = true,
    .background = {20, 19, 15, 255},
    .createdAtStart = true,
    .resizable = true,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .decorated = true,
    .shadow = true,
    .visible = true,
    .focused = true,
    .focusable = true,
    .fullscreen = false,
    .maximized = false,
    .transparent = false,
    .alwaysOnTop = false,
    .alwaysOnBottom = false,
    .visibleOnAllWorkspaces = false,
    .contentProtected = false,
    .skipTaskbar = false,
    .dragDropEnabled = true,
    .useHttpsScheme = false,
    .scriptEnabled = true,
};

// The identity, and the window's title above, come from the top CMakeLists.txt, the one
// place they are written; the executable's file name, the desktop entry, the icons and the
// package take them from there too.
constexpr HostConfig kHostConfig{
    .productName = identity::productName,
    .version = identity::version,
    .semver = {identity::versionMajor, identity::versionMinor, identity::versionPatch},
    .identifier = identity::identifier,
    .description = identity::description,
    .executableName = identity::executableName,
    .authors = "",
    .language = identity::pageLanguage,
    .windows = {kMainWindow},
    .contentSecurityPolicy = kContentSecurityPolicy,
    .devServer = {"127.0.0.1", 5173, "/"},
    .frontendDist = "../dist",
    .packagingIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                       "icons/icon.ico"},
};

}  // namespace

const HostConfig& hostConfig() { return kHostConfig; }

}  // namespace orvalune
