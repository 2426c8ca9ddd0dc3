// clang-format off
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
// clang-format on

#include <array>
#include <stdexcept>

#include "support.h"

namespace orvalune::testing {

std::string sha256Source(std::string_view bytes) {
  std::array<unsigned char, 32> digest{};
  BCRYPT_ALG_HANDLE sha256 = nullptr;
  // BCryptHash takes a non-const input although it only reads it.
  auto* input = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
  const bool hashed =
      BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&sha256, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
      BCRYPT_SUCCESS(BCryptHash(sha256, nullptr, 0, input, static_cast<ULONG>(bytes.size()),
                                digest.data(), static_cast<ULONG>(digest.size())));
  if (sha256) BCryptCloseAlgorithmProvider(sha256, 0);
  if (!hashed) throw std::runtime_error("CNG could not compute SHA-256");
  std::array<char, 64> base64{};
  auto length = static_cast<DWORD>(base64.size());
  if (!CryptBinaryToStringA(digest.data(), static_cast<DWORD>(digest.size()),
                            CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, base64.data(), &length)) {
    throw std::runtime_error("CryptoAPI could not encode Base64");
  }
  return "'sha256-" + std::string(base64.data(), length) + "'";
}

}  // namespace orvalune::testing
