/*
 * Hashes a block of bytes with OpenSSL in a single call and spells the digest in hexadecimal. Both
 * public overloads only pass their pointer and length to the shared helper.
 */
#include "framework/core/cryptography_utility.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace Velmora::Utility {
namespace {

std::string DigestHex(const void* data, std::size_t size) {
  // Sized for the largest digest OpenSSL supports; `digestSize` receives the bytes really written,
  // 16 for MD5.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  if (EVP_Digest(data, size, digest.data(), &digestSize, EVP_md5(), nullptr) != 1) {
    // Only a broken libcrypto (for example a FIPS provider that forbids MD5) gets here.
    throw std::runtime_error("CryptographyUtility::MD5: libcrypto refused the MD5 digest; check the OpenSSL provider configuration");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(digestSize * 2);
  for (unsigned int i = 0; i < digestSize; ++i) {
    // The high half goes first, so the byte 0xA7 becomes "a7" and 0x05 keeps its leading zero.
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 0x0F]);
  }
  return hex;
}

}  // namespace

std::string CryptographyUtility::MD5(std::string_view text) { return DigestHex(text.data(), text.size()); }

std::string CryptographyUtility::MD5(std::span<const std::byte> bytes) { return DigestHex(bytes.data(), bytes.size()); }

}  // namespace Velmora::Utility
