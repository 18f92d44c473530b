#include "server/convention.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "common/account/login_record.hpp"
#include "engine/base/hmac.hpp"
#include "engine/base/md5.hpp"
#include "engine/base/text.hpp"

namespace server {

namespace {
bool no_control_bytes(std::string_view s) {
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}
}  // namespace

std::int32_t held_int(const Values& held, const std::string& key) {
    auto it = held.find(key);
    if (it == held.end()) return 0;
    return rules::parse_int32(it->second).value_or(0);
}

std::string expected_key(KeyRecipe recipe, const Query& q) {
    return game::recipe_key(recipe, [&](std::string_view key) { return q.value(key); });
}

bool key_matches(KeyRecipe recipe, const Query& q) {
    if (recipe == KeyRecipe::none) return true;
    const std::string* key = q.find("Key");
    if (!key) return false;
    if (recipe == KeyRecipe::signed_form) {
        const std::string& gid = q.value("gid");
        if (gid.empty() || q.value("strSubKey").rfind(gid, 0) != 0) return false;
    }
    return *key == expected_key(recipe, q);
}

std::string new_login_code() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

bool same_secret(std::string_view a, std::string_view b) { return engine::same_secret_text(a, b); }

std::optional<int> whole_number(std::string_view s, int lo, int hi) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    auto v = rules::parse_int32(s);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

bool valid_gid(std::string_view gid) {
    return !gid.empty() && gid.size() <= 128 && no_control_bytes(gid) && engine::utf8_valid(gid);
}

bool valid_device_id(std::string_view id) { return id.size() <= 256 && no_control_bytes(id); }

}  // namespace server
