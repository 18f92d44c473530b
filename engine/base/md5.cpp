#include "engine/base/md5.hpp"

#include <openssl/evp.h>

#include "engine/base/text.hpp"

namespace engine {
std::string md5_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    return hex_lower(std::string_view(reinterpret_cast<const char*>(digest), len));
}
}  // namespace engine
