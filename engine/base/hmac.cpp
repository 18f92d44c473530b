#include "engine/base/hmac.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/base/text.hpp"

namespace engine {

std::string hmac_sha256_hex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &len))
        return {};
    return hex_lower(std::string_view(reinterpret_cast<const char*>(digest), len));
}

bool same_secret_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine

namespace engine {

namespace {
std::string receipt_message(std::string_view id, std::string_view product, std::string_view price) {
    std::string m(id);
    m += '\n';
    m += product;
    m += '\n';
    m += price;
    return m;
}
}  // namespace

std::string sign_receipt(std::string_view key, std::string_view transaction_id, std::string_view product,
                         std::string_view price) {
    if (key.empty()) return {};
    return std::string(transaction_id) + "-" + hmac_sha256_hex(key, receipt_message(transaction_id, product, price));
}

std::string verify_receipt(std::string_view key, std::string_view receipt, std::string_view product,
                           std::string_view price) {
    if (key.empty() || receipt.size() > 256) return {};
    auto dash = receipt.rfind('-');
    if (dash == std::string_view::npos || dash == 0) return {};
    std::string_view id = receipt.substr(0, dash);
    if (id.find_first_not_of("0123456789abcdef") != std::string_view::npos) return {};
    std::string want = hmac_sha256_hex(key, receipt_message(id, product, price));
    if (!same_secret_text(want, receipt.substr(dash + 1))) return {};
    return std::string(id);
}

}  // namespace engine
