/*
 * Hashes a text with OpenSSL's EVP digest call and writes each byte as two lower-case hex digits,
 * high half first, so 0xA3 becomes a3.
 */
#include "engine/md5.hpp"

#include <openssl/evp.h>

namespace engine {
std::string md5_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}
}  // namespace engine
