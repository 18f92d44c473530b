#pragma once
#include <string>
#include <string_view>

namespace engine {
// MD5 of the UTF-8 bytes of `text`, as 32 lower-case hex digits.
std::string md5_hex(std::string_view text);
}  // namespace engine
