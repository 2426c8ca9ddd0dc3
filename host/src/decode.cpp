#include "decode.h"

#include <brotli/decode.h>

#include <memory_resource>
#include <new>
#include <vector>

namespace orvalune {
namespace {

// The decoder's working memory comes from a buffer that each thread keeps between
// requests. The decoder grows its ring buffer towards the size of the file on every
// call; handed back to malloc each time, that memory went back to the system and was
// faulted in again on the next request, which cost more than the decoding itself.
std::vector<std::byte>& threadScratch() {
  thread_local std::vector<std::byte> bytes;
  return bytes;
}

// Hands the decoder memory from the scratch buffer, or from the heap once it runs out,
// and frees nothing until the whole decoding is over. Counts what was asked for, so
// the scratch buffer can grow to the largest need seen.
class DecoderArena {
 public:
  explicit DecoderArena(std::vector<std::byte>& scratch)
      : resource_(scratch.data(), scratch.size()) {}
  DecoderArena(const DecoderArena&) = delete;
  DecoderArena& operator=(const DecoderArena&) = delete;

  BrotliDecoderState* createDecoder() {
    return BrotliDecoderCreateInstance(&allocate, &release, this);
  }
  std::size_t requested() const { return requested_; }

 private:
  static void* allocate(void* opaque, std::size_t size) {
    auto& arena = *static_cast<DecoderArena*>(opaque);
    arena.requested_ += size + alignof(std::max_align_t);
    try {
      return arena.resource_.allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
      return nullptr;  // the decoder reports it as an error
    }
  }
  static void release(void*, void*) {}

  std::pmr::monotonic_buffer_resource resource_;
  std::size_t requested_ = 0;
};

bool decodeInto(DecoderArena& arena, std::span<const std::uint8_t> stream, std::string& bytes) {
  auto* decoder = arena.createDecoder();
  if (!decoder) return false;
  auto availableIn = stream.size();
  const auto* nextIn = stream.data();
  auto availableOut = bytes.size();
  auto* nextOut = reinterpret_cast<std::uint8_t*>(bytes.data());
  const auto result = BrotliDecoderDecompressStream(decoder, &availableIn, &nextIn, &availableOut,
                                                    &nextOut, nullptr);
  BrotliDecoderDestroyInstance(decoder);
  bytes.resize(bytes.size() - availableOut);
  return result == BROTLI_DECODER_RESULT_SUCCESS;
}

}  // namespace

std::optional<std::string> decodeBrotli(std::span<const std::uint8_t> stream, std::size_t size) {
  auto& scratch = threadScratch();
  std::string bytes(size, '\0');
  bool decoded = false;
  std::size_t requested = 0;
  {
    DecoderArena arena(scratch);
    decoded = decodeInto(arena, stream, bytes);
    requested = arena.requested();
  }
  if (requested > scratch.size()) scratch.resize(requested);
  if (!decoded) return std::nullopt;
  return bytes;
}

}  // namespace orvalune
