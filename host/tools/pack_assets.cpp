// orvalune-pack: turns the built front end into the C++ source of the asset table.
//
//   orvalune-pack <front-end folder> <output.cpp> <file>...
//
// Each file (a path inside the folder) is stored under its key, "/" followed by its path
// relative to the folder: Brotli-compressed, or as it is when Brotli makes it no smaller
// (fonts and pictures are mostly compressed already), which also spares every request
// for it the decoding. The script module that the entry
// document loads gets its SHA-256 digest into the policy. The output is rewritten
// only when its text changes, so an unchanged front end rebuilds nothing.

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntryKey = "/index.html";

// Every failure ends the build with this one line.
class PackError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PackedFile {
  std::string key;
  std::string bytes;
  std::string brotli;  // empty when the file is stored as it is

  bool compressed() const { return !brotli.empty(); }
  const std::string& stored() const { return compressed() ? brotli : bytes; }
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string compress(const std::string& bytes, const std::string& key) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  auto size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw PackError("Brotli could not compress " + key);
  }
  out.resize(size);
  return out;
}

// "'sha256-<Base64 of the SHA-256 digest>'", the form a Content-Security-Policy source takes.
std::string policyDigest(const std::string& bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), &digestSize, EVP_sha256(), nullptr)) {
    throw PackError("SHA-256 failed");
  }
  std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> base64{};
  const int base64Size =
      EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digestSize));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), base64Size) + "'";
}

// The entry document sits at the root, so "./x", "x" and "/x" all name the key "/x".
std::string keyOfReference(const std::string& written) {
  const auto path = written.substr(0, written.find_first_of("?#"));
  return fs::path("/" + path).lexically_normal().generic_string();
}

struct Reference {
  std::string written;  // as the document writes it, for the error message
  std::string key;
};

// The local files an HTML document names in src and href attributes, as table keys.
// Addresses with a scheme ("https:", "data:"), protocol-relative ones and fragments
// are not files of the bundle.
std::vector<Reference> localReferences(const std::string& html) {
  static const std::regex attribute(R"re(\b(?:src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'))re",
                                    std::regex::icase);
  static const std::regex scheme(R"(^[A-Za-z][A-Za-z0-9+.-]*:)");
  std::vector<Reference> references;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    const std::string written = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    if (written.empty() || written.starts_with('#') || written.starts_with("//") ||
        std::regex_search(written, scheme)) {
      continue;
    }
    references.push_back({written, keyOfReference(written)});
  }
  return references;
}

// The src of the first script element: the module the policy must let run.
std::string scriptModuleReference(const std::string& html) {
  static const std::regex scriptSource(R"re(<script\b[^>]*\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'))re",
                                       std::regex::icase);
  std::smatch match;
  if (!std::regex_search(html, match, scriptSource)) {
    throw PackError("the entry document loads no script");
  }
  return match[1].matched ? match[1].str() : match[2].str();
}

const PackedFile* findByKey(const std::vector<PackedFile>& files, std::string_view key) {
  const auto found = std::ranges::find(files, key, &PackedFile::key);
  return found == files.end() ? nullptr : &*found;
}

// A C++ string literal; octal escapes, unlike hex ones, cannot swallow a following digit.
std::string cppString(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    } else {
      literal += c;
    }
  }
  return literal + '"';
}

std::string generateSource(const std::vector<PackedFile>& files, const std::string& scriptDigest,
                           std::string_view accessor) {
  std::ostringstream out;
  out << "// Generated by orvalune-pack from the front-end build. Do not edit.\n"
         "#include \"assets.h\"\n\n"
         "namespace orvalune {\nnamespace {\n";
  for (std::size_t index = 0; index < files.size(); ++index) {
    const auto& stored = files[index].stored();
    // C++ has no array of no elements: an empty file's entry names no bytes at all.
    if (stored.empty()) continue;
    out << "\n// " << files[index].key
        << (files[index].compressed() ? "" : ", as it is: Brotli makes it no smaller")
        << "\nconstexpr std::uint8_t kAsset" << index << "[] = {";
    for (std::size_t at = 0; at < stored.size(); ++at) {
      char hex[6];
      std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned char>(stored[at]));
      out << (at % 16 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n";
  }

  out << "\nconstexpr AssetEntry kEntries[] = {\n";
  for (std::size_t index = 0; index < files.size(); ++index) {
    const auto& file = files[index];
    out << "    {" << cppString(file.key) << ", "
        << (file.compressed() ? "Storage::Brotli" : "Storage::Raw") << ", "
        << (file.stored().empty() ? std::string("{}") : "kAsset" + std::to_string(index)) << ", "
        << file.bytes.size() << "},\n";
  }
  out << "};\n\n"
         "constexpr CspDigest kDigestsForEveryDocument[] = {\n";
  out << "    {DigestKind::Script, " << cppString(scriptDigest) << "},\n";
  out << "};\n\n"
         "constexpr DocumentDigests kDigestsByDocument[] = {\n";
  for (const auto& file : files) {
    if (file.key.ends_with(".html")) out << "    {" << cppString(file.key) << ", {}},\n";
  }
  out << "};\n\n"
         "constexpr AssetTable kTable{kEntries, kDigestsForEveryDocument, kDigestsByDocument};\n\n"
         "}  // namespace\n\n"
         "const AssetTable& "
      << accessor
      << "() { return kTable; }\n\n"
         "}  // namespace orvalune\n";
  return out.str();
}

void writeIfChanged(const fs::path& output, const std::string& text) {
  std::error_code ignored;
  if (fs::exists(output, ignored) && readFile(output) == text) return;
  fs::create_directories(output.parent_path());
  auto temporary = output;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw PackError("cannot write " + temporary.string());
  }
  fs::rename(temporary, output);
}

// A name of C++'s own: letters, digits and underscores, not starting with a digit.
bool isIdentifier(std::string_view name) {
  const auto wordCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  return !name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) == 0 &&
         std::ranges::all_of(name, wordCharacter);
}

void pack(std::string_view accessor, const fs::path& folder, const fs::path& output,
          const std::vector<fs::path>& inputs) {
  if (!isIdentifier(accessor)) {
    throw PackError(std::string("the table's accessor ").append(accessor) + " is not a C++ name");
  }
  if (!fs::is_directory(folder)) {
    // append() rather than "literal" + temporary, which GCC 12 warns about falsely
    // (-Wrestrict, GCC bug 105329).
    throw PackError(std::string("front-end folder ").append(folder.string()) +
                    " not found: build the front end first (npx vite build)");
  }
  std::vector<PackedFile> files;
  for (const auto& input : inputs) {
    const auto relative = fs::absolute(input).lexically_normal().lexically_relative(
        fs::absolute(folder).lexically_normal());
    if (relative.empty() || *relative.begin() == "..") {
      throw PackError(input.string() + " is not inside " + folder.string());
    }
    files.push_back({std::string("/").append(relative.generic_string()), readFile(input), {}});
  }
  std::ranges::sort(files, {}, &PackedFile::key);

  const auto* entry = findByKey(files, kEntryKey);
  if (!entry) throw PackError((folder / "index.html").string() + " not found");
  for (const auto& reference : localReferences(entry->bytes)) {
    if (!findByKey(files, reference.key)) {
      throw PackError("index.html names \"" + reference.written + "\", which " + folder.string() +
                      " lacks");
    }
  }
  const auto scriptReference = scriptModuleReference(entry->bytes);
  const auto* script = findByKey(files, keyOfReference(scriptReference));
  if (!script) throw PackError("the entry document's script " + scriptReference + " is not packed");

  for (auto& file : files) {
    file.brotli = compress(file.bytes, file.key);
    if (file.brotli.size() >= file.bytes.size()) file.brotli.clear();
  }
  writeIfChanged(output, generateSource(files, policyDigest(script->bytes), accessor));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: orvalune-pack <accessor> <front-end folder> <output.cpp> <file>...\n",
               stderr);
    return 2;
  }
  try {
    pack(argv[1], argv[2], argv[3], std::vector<fs::path>(argv + 4, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvalune-pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
