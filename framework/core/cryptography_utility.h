#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Velmora::Utility {

class CryptographyUtility {
 public:
  // 32 lower-case hexadecimal digits of the MD5 digest of the text's UTF-8 bytes. MD5 serves
  // as a content fingerprint (cache names, change checks), never as a security measure.
  static std::string MD5(std::string_view text);
  static std::string MD5(std::span<const std::byte> bytes);
};

}  // namespace Velmora::Utility
