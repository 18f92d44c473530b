#include "engine/base/md5.hpp"

#include <openssl/evp.h>

#include "engine/base/text.hpp"

namespace engine {
std::string md5_hex(std::string_view text) {
    // Fetched once: looking the algorithm up by name on every digest took longer than the digest.
    static const EVP_MD* const md5 = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, md5, nullptr);
    return hex_lower(std::string_view(reinterpret_cast<const char*>(digest), len));
}
}  // namespace engine
