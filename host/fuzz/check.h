#pragma once

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orvalune::fuzz {

// A broken invariant ends the run: libFuzzer reports the abort as a crash and keeps the
// input that caused it.
inline void require(bool holds, std::string_view invariant, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %.*s\ninput (%zu bytes): %.*s\n",
               static_cast<int>(invariant.size()), invariant.data(), input.size(),
               static_cast<int>(input.size()), input.data());
  std::abort();
}

// Whether glibc's own UTF-8 decoder accepts every byte: a second opinion, independent of
// the program's repair of ill-formed text.
inline bool isValidUtf8(std::string_view text) {
  static const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the failure value iconv_open is documented with
  if (decoder == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open");
    std::abort();
  }
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  std::string input(text);
  std::string output(4 * text.size() + 4, '\0');
  auto* in = input.data();
  auto* out = output.data();
  auto inLeft = input.size();
  auto outLeft = output.size();
  return iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
         inLeft == 0;
}

}  // namespace orvalune::fuzz
