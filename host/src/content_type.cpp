#include "content_type.h"

#include <algorithm>
#include <array>

#include "sniff.h"

namespace orvalune {
namespace {

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

// Every kind of file the front-end build emits: its pages, scripts and style sheets, and
// the fonts, pictures, data and WebAssembly it copies into assets/. The name decides where
// the leading bytes tell nothing, since the web view refuses a font or a module sent with
// another type.
constexpr std::array kExtensionTypes{
    // pages, scripts, style sheets
    ExtensionType{"html", "text/html"},
    ExtensionType{"js", "text/javascript"},
    ExtensionType{"mjs", "text/javascript"},
    ExtensionType{"css", "text/css"},
    ExtensionType{"less", "text/css"},
    ExtensionType{"sass", "text/css"},
    ExtensionType{"styl", "text/css"},
    // fonts
    ExtensionType{"woff2", "font/woff2"},
    ExtensionType{"woff", "font/woff"},
    ExtensionType{"ttf", "font/ttf"},
    ExtensionType{"otf", "font/otf"},
    // pictures
    ExtensionType{"svg", "image/svg+xml"},
    ExtensionType{"png", "image/png"},
    ExtensionType{"jpg", "image/jpeg"},
    ExtensionType{"jpeg", "image/jpeg"},
    ExtensionType{"webp", "image/webp"},
    ExtensionType{"avif", "image/avif"},
    ExtensionType{"gif", "image/gif"},
    ExtensionType{"ico", "image/vnd.microsoft.icon"},
    // media
    ExtensionType{"mp4", "video/mp4"},
    // data
    ExtensionType{"json", "application/json"},
    ExtensionType{"jsonld", "application/ld+json"},
    ExtensionType{"csv", "text/csv"},
    ExtensionType{"txt", "text/plain"},
    ExtensionType{"rtf", "application/rtf"},
    ExtensionType{"bin", "application/octet-stream"},
    // WebAssembly, which the web view compiles as it streams only when sent with this type
    ExtensionType{"wasm", "application/wasm"},
};

}  // namespace

std::optional<std::string_view> typeForExtension(std::string_view path) {
  // Case-sensitive on purpose: "APP.JS" is an unknown name.
  const auto dot = path.rfind('.');
  const auto extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  const auto found = std::ranges::find(kExtensionTypes, extension, &ExtensionType::extension);
  if (found == kExtensionTypes.end()) return std::nullopt;
  return found->type;
}

std::string_view contentTypeFor(std::string_view bytes, std::string_view normalisedPath) {
  // SVG is XML to a sniffer; only the name tells it is an image.
  if (normalisedPath.ends_with(".svg")) return *typeForExtension(normalisedPath);
  if (const auto sniffed = sniffContentType(bytes); sniffed && *sniffed != "text/plain") {
    return *sniffed;
  }
  // The kind of the entry document every unknown path falls back to.
  return typeForExtension(normalisedPath).value_or("text/html");
}

}  // namespace orvalune
