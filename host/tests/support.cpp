#include "support.h"

#include <brotli/encode.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvalune::testing {
namespace {

std::vector<std::uint8_t> brotliCompress(std::string_view bytes) {
  std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(bytes.size()));
  auto size = stream.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, stream.data())) {
    throw std::runtime_error("Brotli could not compress a fixture");
  }
  stream.resize(size);
  return stream;
}

}  // namespace

FixtureTable::FixtureTable(FixtureFiles files, std::vector<CspDigest> everyDocument,
                           std::vector<FixtureDocumentDigests> byDocument)
    : files_(std::move(files)),
      everyDocument_(std::move(everyDocument)),
      byDocumentStorage_(std::move(byDocument)) {
  streams_.reserve(files_.size());
  for (const auto& file : files_) {
    streams_.push_back(file.storage == Storage::Brotli
                           ? brotliCompress(file.bytes)
                           : std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()));
    entries_.push_back({file.key, file.storage, streams_.back(), file.bytes.size()});
  }
  for (const auto& document : byDocumentStorage_) {
    byDocument_.push_back({document.key, document.digests});
  }
  table_ = {entries_, everyDocument_, byDocument_};
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orvalune::testing
