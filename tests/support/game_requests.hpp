#pragma once
// Requests as the game builds them, for the server's tests and benchmarks: the escaping of query
// values, the login, own rank and nickname targets, and the upload of the user state.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/md5.hpp"

namespace test_support {

// The game's rule: every byte outside A-Z, a-z, 0-9, "-", ".", "_", "~" as "%" + two upper-case digits.
inline std::string escape(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

using Pairs = std::initializer_list<std::pair<std::string, std::string>>;

// Any list of pairs: the braced Pairs, or a vector built up by a test.
template <class List>
std::string target_of(const std::string& script, const List& pairs) {
    std::string out = "/zelk/" + script;
    char sep = '?';
    for (const auto& [k, v] : pairs) {
        out += sep;
        out += k + "=" + escape(v);
        sep = '&';
    }
    return out;
}
inline std::string target(const std::string& script, Pairs pairs) { return target_of(script, pairs); }

inline std::string login_target(const std::string& gid, const std::string& ruby = "0",
                                const std::string& device = "device-1") {
    return target("zelk_login_ver30_v8.php",
                  {{"gid", gid}, {"ruby", ruby}, {"Key", engine::md5_hex(ruby + gid)}, {"Key2", device}});
}

inline std::string rank_target(const std::string& gid, const std::string& ruby = "0") {
    return target("zelk_my_rank.php", {{"gid", gid}, {"ruby", ruby}, {"Key", engine::md5_hex(ruby + gid)}});
}

inline std::string nickname_target(const std::string& gid, const std::string& nickname) {
    return target("zelk_nickname.php",
                  {{"Key", engine::md5_hex(gid + nickname)}, {"gid", gid}, {"nickname", nickname}});
}

inline const char* const kKinds[] = {"helmet", "jjokki", "gun", "hand", "foot", "knife", "small_gun"};
inline int grades(int kind) { return kind == 2 ? 40 : 30; }

inline std::string list(int n, const std::function<std::string(int)>& entry, const std::string& sep) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? sep : "") + entry(i);
    return out;
}

// One upload as the game builds it: the 40 keys in order, the lists as built (their blanks on the
// wire as %20), every other value escaped, the signed Key, and a pair strR1/strR2 of its own.
struct Upload {
    std::vector<std::pair<std::string, std::string>> pairs;

    Upload(const std::string& gid, const std::string& code, int scale = 1) {
        auto counts = [scale](int kind) {
            return list(
                grades(kind), [=](int g) { return std::to_string(((g * 7 + kind) % 50) * scale); }, ", ");
        };
        std::string has;
        for (int k = 0; k < 7; ++k)
            has += (k ? "." : "") + list(
                                        grades(k), [k](int g) { return std::to_string((g + k) % 2); }, ", ");
        const std::string r1 = "123", r2 = "456", ruby = "4321";
        // Each upload its own pair, as the game draws one per request.
        static std::atomic<std::int64_t> drawn{0};
        std::pair<std::int64_t, std::int64_t> r{10000000 + drawn.fetch_add(1), 1499999999};
        pairs = {
            {"gid", gid},
            {"ruby", ruby},
            {"Key", engine::md5_hex(ruby + gid + r1 + r2)},
            {"item_helmet", counts(0)},
            {"item_jjokki", counts(1)},
            {"item_gun", counts(2)},
            {"item_hand", counts(3)},
            {"item_foot", counts(4)},
            {"item_knife", counts(5)},
            {"item_small_gun", counts(6)},
            {"item_equip", "1, 2, 3, 4, 5, 6, 7"},
            {"item_has", has},
            {"item_enhence", list(
                                 7, [](int i) { return std::to_string(10 + i); }, ",")},
            {"gold", "98765432109876543210"},
            {"step", "137"},
            {"item_collection", list(
                                    90, [](int i) { return i % 3 == 0 ? "1" : "0"; }, ",")},
            {"ruby_achievement", "0"},
            {"achievement", list(
                                8, [](int i) { return std::to_string(i); }, ",")},
            {"version", "315"},
            {"guide", "5"},
            {"guide_amount", "2"},
            {"guide_ruby", "300"},
            {"kills", "17"},
            {"black", "1"},  // the client's word on its ban counts for nothing
            {"black_code", "9"},
            {"login_code", code},
            {"item_order", list(
                               10, [](int i) { return std::to_string(i); }, ",")},
            {"total_kills", "9000000000000000000001"},
            {"total_boss_kills", "9000000000000000000002"},
            {"total_dunclear", "3"},
            {"total_worldclear", "4"},
            {"total_kills_mis_now", "5"},
            {"total_boss_kills_mis_now", "6"},
            {"total_dunclear_mis_now", "7"},
            {"total_worldclear_mis_now", ""},  // never written on the device
            {"item_enhence2", "21,22"},
            {"strR1", std::to_string(r.first)},
            {"strR2", std::to_string(r.second)},
            {"item_order4", list(
                                5, [](int i) { return std::to_string(100 + i); }, ",")},
            {"strSubKey", gid + r1 + r2},
        };
    }

    std::string& operator[](const std::string& key) {
        for (auto& [k, v] : pairs)
            if (k == key) return v;
        pairs.emplace_back(key, "");
        return pairs.back().second;
    }
    void erase(const std::string& key) {
        std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
    }
    std::string target() const {
        std::string out = "/zelk/zelk_item_update_ver_s5.php";
        char sep = '?';
        for (const auto& [k, v] : pairs) {
            out += sep;
            out += k + "=";
            if (k.rfind("item_", 0) == 0 || k == "achievement") {
                for (char c : v) out += c == ' ' ? std::string("%20") : std::string(1, c);
            } else if (k == "Key") {
                out += v;
            } else {
                out += escape(v);
            }
            sep = '&';
        }
        return out;
    }
};

}  // namespace test_support
