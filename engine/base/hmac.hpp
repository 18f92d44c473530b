#pragma once
#include <string>
#include <string_view>

namespace engine {
// HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
std::string hmac_sha256_hex(std::string_view key, std::string_view message);
// Compares two texts in time that does not depend on where they first differ.
bool same_secret_text(std::string_view a, std::string_view b);
}  // namespace engine

namespace engine {
// A store receipt: "<transaction id>-<signature>", the signature an HMAC of the id, the product
// name and its price text under the store's receipt key, so a server holding the key can tell a
// receipt of the store from a made-up one.
std::string sign_receipt(std::string_view key, std::string_view transaction_id, std::string_view product,
                         std::string_view price);
// The transaction id of a receipt the key signed for this product and price; empty otherwise
// (also for an empty key).
std::string verify_receipt(std::string_view key, std::string_view receipt, std::string_view product,
                           std::string_view price);
}  // namespace engine
