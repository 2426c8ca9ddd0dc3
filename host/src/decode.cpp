#include "decode.h"

#include <brotli/decode.h>

#include <memory_resource>
#include <new>
#include <vector>

namespace orvalune {
namespace {

// The decoder's working memory for one stream, carved from a buffer that each thread
// keeps between requests. The decoder grows its ring buffer towards the size of the
// file on every call; handed back to malloc each time, that memory was returned to the
// system and faulted in again on the next request, which cost more than the decoding
// itself. The buffer grows to the largest need seen and stays, per thread.
class DecoderArena {
 public:
  DecoderArena() : resource_(scratch().data(), scratch().size()) {}
  DecoderArena(const DecoderArena&) = delete;
  DecoderArena& operator=(const DecoderArena&) = delete;
  ~DecoderArena() {
    if (requested_ > scratch().size()) scratch().resize(requested_);
  }

  BrotliDecoderState* createDecoder() {
    return BrotliDecoderCreateInstance(&allocate, &release, this);
  }

 private:
  static std::vector<std::byte>& scratch() {
    thread_local std::vector<std::byte> bytes;
    return bytes;
  }

  static void* allocate(void* opaque, std::size_t size) {
    auto& arena = *static_cast<DecoderArena*>(opaque);
    arena.requested_ += size + alignof(std::max_align_t);
    try {
      return arena.resource_.allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
      return nullptr;  // the decoder reports it as an error
    }
  }
  // Everything goes at once, with the arena.
  static void release(void*, void*) {}

  std::pmr::monotonic_buffer_resource resource_;
  std::size_t requested_ = 0;
};

}  // namespace

std::optional<std::string> decodeBrotli(std::span<const std::uint8_t> stream, std::size_t size) {
  std::string bytes(size, '\0');
  DecoderArena arena;
  auto* decoder = arena.createDecoder();
  if (!decoder) return std::nullopt;
  auto availableIn = stream.size();
  const auto* nextIn = stream.data();
  auto availableOut = bytes.size();
  auto* nextOut = reinterpret_cast<std::uint8_t*>(bytes.data());
  const auto result = BrotliDecoderDecompressStream(decoder, &availableIn, &nextIn, &availableOut,
                                                    &nextOut, nullptr);
  BrotliDecoderDestroyInstance(decoder);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  bytes.resize(size - availableOut);
  return bytes;
}

}  // namespace orvalune
