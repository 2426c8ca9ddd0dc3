#include "content_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "row_name.h"
#include "sniff.h"

namespace orvalune {
namespace {

using namespace std::string_literals;

constexpr std::string_view kPlainText = "body { color: red }";
constexpr std::string_view kHtml = "<!doctype html>\n<html lang=\"pt-BR\"></html>";
const std::string kPng = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;

struct ContentTypeCase {
  std::string_view path;
  std::string bytes;
  std::string_view expected;
};

void PrintTo(const ContentTypeCase& row, std::ostream* out) { *out << '"' << row.path << '"'; }

class ContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

// The leading bytes decide when they name a type other than plain text; the name decides
// otherwise, and HTML is what is left. SVG goes by its name alone.
TEST_P(ContentTypeTest, SniffsThenGoesByExtension) {
  EXPECT_EQ(contentTypeFor(GetParam().bytes, GetParam().path), GetParam().expected);
}

// Bytes that tell nothing, so each row shows the type the extension table gives.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ByExtension, ContentTypeTest,
    ::testing::Values(
        // pages, scripts, style sheets
        ContentTypeCase{"a.html", std::string(kPlainText), "text/html"},
        ContentTypeCase{"assets/index-CC79mnf2.js", "(function(){})()", "text/javascript"},
        ContentTypeCase{"a.mjs", "export {}", "text/javascript"},
        ContentTypeCase{"a.css", std::string(kPlainText), "text/css"},
        ContentTypeCase{"a.less", std::string(kPlainText), "text/css"},
        ContentTypeCase{"a.sass", std::string(kPlainText), "text/css"},
        ContentTypeCase{"a.styl", std::string(kPlainText), "text/css"},
        // fonts, pictures and media whose bytes the sniffer does not know
        ContentTypeCase{"assets/serif.woff2", std::string(kPlainText), "font/woff2"},
        ContentTypeCase{"assets/serif.woff", std::string(kPlainText), "font/woff"},
        ContentTypeCase{"assets/serif.ttf", std::string(kPlainText), "font/ttf"},
        ContentTypeCase{"assets/serif.otf", std::string(kPlainText), "font/otf"},
        ContentTypeCase{"photo.png", std::string(kPlainText), "image/png"},
        ContentTypeCase{"photo.jpg", std::string(kPlainText), "image/jpeg"},
        ContentTypeCase{"photo.jpeg", std::string(kPlainText), "image/jpeg"},
        ContentTypeCase{"photo.webp", std::string(kPlainText), "image/webp"},
        ContentTypeCase{"photo.avif", std::string(kPlainText), "image/avif"},
        ContentTypeCase{"spinner.gif", std::string(kPlainText), "image/gif"},
        ContentTypeCase{"favicon.ico", std::string(kPlainText), "image/vnd.microsoft.icon"},
        ContentTypeCase{"a.mp4", std::string(kPlainText), "video/mp4"},
        // data and WebAssembly
        ContentTypeCase{"a.json", "{}", "application/json"},
        ContentTypeCase{"a.jsonld", "{}", "application/ld+json"},
        ContentTypeCase{"a.csv", "a,b\n1,2\n", "text/csv"},
        ContentTypeCase{"a.txt", std::string(kPlainText), "text/plain"},
        ContentTypeCase{"a.rtf", std::string(kPlainText), "application/rtf"},
        ContentTypeCase{"data.bin", std::string(kPlainText), "application/octet-stream"},
        ContentTypeCase{"assets/engine.wasm", std::string(kPlainText), "application/wasm"},
        ContentTypeCase{"a.css", "", "text/css"},
        // the last "." decides, and a path without one is its own extension
        ContentTypeCase{"js", std::string(kPlainText), "text/javascript"},
        ContentTypeCase{"fonts.v2/serif.woff2", std::string(kPlainText), "font/woff2"},
        // compared exactly, so an upper-case extension is unknown; unknown is HTML
        ContentTypeCase{"archive.tar.gz", std::string(kPlainText), "text/html"},
        ContentTypeCase{"APP.JS", "(function(){})()", "text/html"},
        ContentTypeCase{"a.Css", std::string(kPlainText), "text/html"},
        ContentTypeCase{"projects/42", std::string(kPlainText), "text/html"},
        ContentTypeCase{"v1.2/readme", std::string(kPlainText), "text/html"},
        ContentTypeCase{"data.json/.", "{}", "text/html"}));

INSTANTIATE_TEST_SUITE_P(
    BySniffing, ContentTypeTest,
    ::testing::Values(
        // the leading bytes win over the name...
        ContentTypeCase{"missing.js", std::string(kHtml), "text/html"},
        ContentTypeCase{"projects/42", std::string(kHtml), "text/html"},
        ContentTypeCase{"notes.txt", std::string(kHtml), "text/html"},
        ContentTypeCase{"logo.css", kPng, "image/png"},
        ContentTypeCase{"feed.json", "<?xml version=\"1.0\"?><feed/>", "text/xml"},
        ContentTypeCase{"LOGO.PNG", kPng, "image/png"},
        ContentTypeCase{"picture", kPng, "image/png"},
        ContentTypeCase{"assets/serif.woff2", "wOF2\0\1\0\0"s, "font/woff2"},
        ContentTypeCase{"font.woff2.part", "wOF2\0\1\0\0"s, "font/woff2"},
        ContentTypeCase{"photo.webp", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
        ContentTypeCase{"assets/engine.wasm", "\0asm\1\0\0\0"s, "application/wasm"},
        // ...except for ".svg", whose bytes read as XML or as nothing known
        ContentTypeCase{"assets/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
                        "image/svg+xml"},
        ContentTypeCase{"icon.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
        ContentTypeCase{"icon.svg", kPng, "image/svg+xml"}));
// clang-format on

struct SniffCase {
  std::string_view name;
  std::string bytes;
  std::optional<std::string_view> expected;
};

void PrintTo(const SniffCase& row, std::ostream* out) { *out << row.name; }

class SniffTest : public ::testing::TestWithParam<SniffCase> {};

TEST_P(SniffTest, NamesTheFormatFromTheLeadingBytes) {
  EXPECT_EQ(sniffContentType(GetParam().bytes), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Signatures, SniffTest,
    ::testing::Values(
        SniffCase{"png", kPng, "image/png"},
        SniffCase{"jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
        SniffCase{"gif", "GIF89a\1\0\1\0"s, "image/gif"},
        SniffCase{"webp", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
        SniffCase{"wav", "RIFF\x24\0\0\0WAVEfmt "s, "audio/wav"},
        SniffCase{"riff of another kind", "RIFF\x24\0\0\0ACON"s, std::nullopt},
        SniffCase{"avif", "\0\0\0\x1C" "ftypavif"s, "image/avif"},
        SniffCase{"mp4", "\0\0\0\x18" "ftypisom"s, "video/mp4"},
        SniffCase{"ico", "\0\0\1\0\1\0\x10\x10"s, "image/vnd.microsoft.icon"},
        SniffCase{"webm", "\x1A\x45\xDF\xA3\x9F"s, "video/webm"},
        SniffCase{"ogg", "OggS\0\2"s, "audio/ogg"},
        SniffCase{"zip", "PK\3\4\x14\0"s, "application/zip"},
        SniffCase{"gzip", "\x1F\x8B\x08\0"s, "application/gzip"},
        SniffCase{"tar", std::string(257, '\0') + "ustar\0" "00"s, "application/x-tar"},
        SniffCase{"pdf", "%PDF-1.7\n", "application/pdf"},
        SniffCase{"rtf", "{\\rtf1\\ansi", "application/rtf"},
        SniffCase{"woff2", "wOF2\0\1\0\0"s, "font/woff2"},
        SniffCase{"ttf", "\0\1\0\0\0\x10\0\x80"s, "font/ttf"},
        SniffCase{"wasm", "\0asm\1\0\0\0"s, "application/wasm"},
        SniffCase{"shorter than its signature", "\x89PNG", std::nullopt}),
    orvalune::testing::RowName{});
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Text, SniffTest,
    ::testing::Values(
        SniffCase{"doctype", std::string(kHtml), "text/html"},
        SniffCase{"upper-case doctype", "<!DOCTYPE HTML>", "text/html"},
        SniffCase{"after blank lines", " \t\r\n\f<html>", "text/html"},
        SniffCase{"fragment", "<p class=\"x\">", "text/html"},
        SniffCase{"comment", "<!-- x -->", "text/html"},
        SniffCase{"tag name that only begins like one", "<BRAND>", std::nullopt},
        SniffCase{"tag at the very end", "<html", std::nullopt},
        SniffCase{"xml", "<?xml version=\"1.0\"?>", "text/xml"},
        SniffCase{"sh", "#!/bin/sh\necho", "application/x-sh"},
        SniffCase{"bash through env", "#! /usr/bin/env bash\n", "application/x-sh"},
        SniffCase{"python", "#!/usr/bin/env python3\n", std::nullopt},
        SniffCase{"javascript", "(function(){const a=1})()", std::nullopt},
        SniffCase{"css", std::string(kPlainText), std::nullopt},
        SniffCase{"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", std::nullopt},
        SniffCase{"empty", "", std::nullopt}));
// clang-format on

}  // namespace
}  // namespace orvalune
