#include "common/account/login_record.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace rules {

namespace {

const char* const kKinds[7] = {"helmet", "jjokki", "gun", "hand", "foot", "knife", "small_gun"};

std::vector<std::string> numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix = "") {
    std::vector<std::string> keys;
    for (int k = from; k <= to; ++k) keys.push_back(prefix + std::to_string(k) + suffix);
    return keys;
}

LoginField one(std::string_view content, LoginParse parse, std::string key, int progress = 0) {
    LoginField f{content, parse, {std::move(key)}, {}, {}, {}, progress};
    return f;
}

LoginField list(std::string_view content, LoginParse parse, std::vector<std::string> keys, int progress = 0) {
    LoginField f{content, parse, std::move(keys), {}, {}, {}, progress};
    return f;
}

LoginField open(std::string_view content, std::string prefix, int count, std::string suffix, int progress) {
    LoginField f{content, LoginParse::open_list, numbered(prefix, 1, count, suffix), {}, prefix, suffix,
                 progress};
    return f;
}

std::vector<LoginField> build_fields() {
    using P = LoginParse;
    std::vector<LoginField> f;
    f.push_back(one("gold", P::decimal_text, "gold", 1));
    f.push_back(one("rubies", P::decimal_text, "ruby", 2));
    f.push_back(list("helmet counts", P::count_list, numbered("cnt_helmet", 1, 30), 3));
    f.push_back(list("vest counts", P::count_list, numbered("cnt_jjokki", 1, 30), 4));
    f.push_back(list("gun counts", P::count_list, numbered("cnt_gun", 1, 40), 5));
    f.push_back(list("glove counts", P::count_list, numbered("cnt_hand", 1, 30), 6));
    f.push_back(list("boot counts", P::count_list, numbered("cnt_foot", 1, 30), 7));
    f.push_back(open("supply counts", "supply", 10, "_cnt", 8));
    f.push_back(open("gold-stat levels", "enhence", 7, "_lv", 9));
    f.push_back(one("mileage", P::decimal_text, "mile", 10));
    f.push_back(list("equipped grades - 1", P::equip_list,
                     {"e_helmet", "e_jjokki", "e_gun", "e_hand", "e_foot", "e_knife", "e_small_gun"}, 11));
    {
        LoginField owned{"ever-owned flags", P::owned_lists, {}, {}, {}, {}, 12};
        for (int k = 0; k < 7; ++k) {
            int n = k == 2 ? 40 : 30;
            for (auto& key : numbered(std::string("has_") + kKinds[k], 1, n)) owned.keys.push_back(key);
            owned.groups.push_back(static_cast<std::size_t>(n));
        }
        f.push_back(std::move(owned));
    }
    f.push_back(one("nickname", P::text, "nickname"));
    f.push_back(one("user tag", P::text, "usertag", 13));
    f.push_back(
        list("purchase states", P::slash_ints, {"item_starter", "item_advertise", "package_step"}, 14));
    f.push_back(one("first step not yet cleared", P::int_value, "step", 15));
    f.push_back(list("collection registrations", P::int_list, numbered("collect_", 1, 90), 16));
    f.push_back(list("mission steps 1-7", P::int_list, numbered("mission_", 1, 7), 17));
    f.push_back(one("guide step", P::int_value, "guide"));
    f.push_back(one("guide progress", P::int_value, "guide_amount", 18));
    f.push_back(one("kills in the current step", P::int_value, "kills"));
    f.push_back(one("blocked flag", P::int_value, "black"));
    f.push_back(one("block reason code", P::int_value, "blackCode"));
    f.push_back(one("attendance track 1 day count", P::int_value, "att_cnt"));
    f.push_back(one("login code", P::text, "login_code", 19));
    f.push_back(one("dungeon tickets", P::int_value, "dun_ticket", 20));
    f.push_back(list("medal counts 1-10", P::int_list, numbered("order_num", 1, 10), 21));
    f.push_back(one("world-boss entries", P::int_value, "world_boss_count", 22));
    f.push_back(one("roulette tickets", P::int_value, "rullet_ticket", 23));
    f.push_back(one("duel tickets", P::int_value, "pvp_ticket", 24));
    f.push_back(one("lifetime kills", P::big, "total_kills"));
    f.push_back(one("lifetime boss kills", P::big, "total_boss_kills"));
    f.push_back(one("lifetime dungeon clears", P::big, "total_dunclear"));
    f.push_back(one("lifetime world-boss clears", P::big, "total_worldclear"));
    f.push_back(one("kills counted for missions", P::big, "total_kills_mis_now"));
    f.push_back(one("boss kills counted for missions", P::big, "total_boss_kills_mis_now"));
    f.push_back(one("dungeon clears counted for missions", P::big, "total_dunclear_mis_now"));
    f.push_back(one("world-boss clears counted for missions", P::big, "total_worldclear_mis_now", 25));
    f.push_back(one("chat block", P::chat_block, "chatting_black", 26));
    f.push_back(one("ability points", P::int_value, "ability"));
    f.push_back(one("gacha points", P::int_value, "garchar_point"));
    f.push_back(one("gacha draw count", P::int_value, "garchar_count", 27));
    f.push_back(list(
        "ability levels", P::int_list,
        {"ability_atk", "ability_cri", "ability_pass", "ability_head", "jjambab_lv", "ability_super"}, 28));
    f.push_back(one("jjambab stock", P::int_value, "jjambab", 29));
    f.push_back(one("refining stones", P::int_value, "jr_ticket", 30));
    f.push_back(one("tiger item level 1", P::int_value, "jjam_tiger", 31));
    f.push_back(one("enhancement stones", P::int_value, "enhence_stone"));
    f.push_back(one("enhancement pieces", P::int_value, "enhence_pieace", 32));
    f.push_back(list("equipment tiers", P::int_list,
                     {"gun_enhence", "jjokki_enhence", "helmet_enhence", "gun_enhence2", "jjokki_enhence2",
                      "helmet_enhence2", "item_enhence3", "knife_enhence", "knife_enhence2"},
                     33));
    {
        LoginField levels = list("gold-stat levels 8 and 9", P::int_list, {"enhence8_lv", "enhence9_lv"}, 34);
        levels.raise_zero_to_one = true;
        f.push_back(std::move(levels));
    }
    f.push_back(one("tiger item level 2", P::int_value, "jjam_tiger2", 35));
    f.push_back(list("crafted guns, ever-owned", P::int_list, numbered("has_gun", 41, 80), 36));
    f.push_back(one("scrap iron", P::int_value, "iron_cnt", 37));
    f.push_back(open("food counts", "food", 9, "_cnt", 0));
    f.push_back(one("energy drinks", P::int_value, "energy_drink", 38));
    f.push_back(list("medal counts 11-20", P::int_list, numbered("order_num", 11, 20), 39));
    f.push_back(one("tiger item level 3", P::int_value, "jjam_tiger3", 40));
    f.push_back(one("tiger item level 4", P::int_value, "jjam_tiger4", 41));
    f.push_back(one("tower floor", P::int_value, "top_stage", 42));
    f.push_back(list("mission steps 8-17", P::int_list, numbered("mission_", 8, 17), 43));
    f.push_back(list("knife counts", P::count_list, numbered("cnt_knife", 1, 30), 44));
    f.push_back(LoginField{"the offline time", P::unstored, {}, {}, {}, {}, 45});
    f.push_back(list("patch pieces", P::int_list, numbered("cnt_parch", 1, 20), 46));
    f.push_back(one("attendance track 2 day count", P::int_value, "att_cnt2"));
    f.push_back(list("second ability levels", P::int_list,
                     {"ability_atk2", "ability_cri2", "ability_pass2", "ability_head2", "ability_super2"},
                     47));
    f.push_back(list("equipment tiers 3 and 4", P::int_list,
                     {"gun_enhence3", "jjokki_enhence3", "helmet_enhence3", "knife_enhence3", "gun_enhence4",
                      "jjokki_enhence4", "helmet_enhence4", "knife_enhence4"},
                     48));
    f.push_back(one("special enhancement stones", P::int_value, "spl_enhence_stone", 49));
    f.push_back(list("bullets", P::int_list, numbered("cnt_bullet", 1, 10), 50));
    f.push_back(one("weekday-dungeon tickets bought today", P::int_value, "week_dun_buy_cnt", 51));
    f.push_back(one("growth level", P::int_value, "char_lv", 52));
    f.push_back(list("crafted helmets, ever-owned", P::int_list, numbered("has_helmet", 31, 70), 53));
    f.push_back(list("crafted vests, ever-owned", P::int_list, numbered("has_jjokki", 31, 70), 54));
    f.push_back(list("crafted knives, ever-owned", P::int_list, numbered("has_knife", 31, 70), 55));
    f.push_back(list("pistol counts", P::count_list, numbered("cnt_small_gun", 1, 30), 56));
    f.push_back(list("pistol tiers", P::int_list,
                     {"small_gun_enhence", "small_gun_enhence2", "small_gun_enhence3", "small_gun_enhence4"},
                     57));
    f.push_back(list("medal counts 16-20", P::int_list, numbered("order_num", 16, 20), 58));
    f.push_back(one("refine points", P::int_value, "jr_point", 59));
    f.push_back(open("refine-point levels", "jr_level", 3, "", 60));
    f.push_back(list("crafted pistols, ever-owned", P::int_list, numbered("has_small_gun", 31, 70), 61));
    return f;
}

bool is_text_kind(LoginParse p) { return p == LoginParse::text; }

bool is_int32(std::string_view s) {
    if (!is_decimal_integer(s)) return false;
    if (s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

const std::vector<LoginField>& login_fields() {
    static const std::vector<LoginField> fields = build_fields();
    return fields;
}

const std::vector<std::string>& login_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        std::unordered_set<std::string> seen;
        for (const auto& f : login_fields()) {
            for (const auto& k : f.keys) {
                if (seen.insert(k).second) out.push_back(k);
            }
        }
        return out;
    }();
    return keys;
}

bool is_server_owned_key(std::string_view key) {
    return key == "nickname" || key == "usertag" || key == "login_code" || key == "black" ||
           key == "blackCode";
}

const LoginValues& fresh_install_values() {
    static const LoginValues values = [] {
        LoginValues v;
        v["step"] = "1";
        for (const char* kind : kKinds) {
            for (int g = 1; g <= 50; ++g) {
                std::string one_or_zero = g == 1 ? "1" : "0";
                v[std::string("cnt_") + kind + std::to_string(g)] = one_or_zero;
                v[std::string("has_") + kind + std::to_string(g)] = one_or_zero;
            }
            v[std::string("e_") + kind] = "0";
        }
        for (const char* k : {"gold", "ruby", "mile"}) v[k] = "0";
        for (const auto& k : numbered("supply", 1, 10, "_cnt")) v[k] = "0";
        for (const auto& k : numbered("enhence", 1, 9, "_lv")) v[k] = "1";
        for (const char* k : {"item_starter", "item_advertise", "package_step"}) v[k] = "0";
        for (const auto& k : numbered("collect_", 1, 90)) v[k] = "0";
        for (const auto& k : numbered("mission_", 1, 10)) v[k] = "0";
        for (const auto& k : numbered("order_num", 1, 10)) v[k] = "0";
        for (const char* k :
             {"guide",          "guide_amount",  "kills",         "black",          "blackCode",
              "chatting_black", "att_cnt",       "att_cnt2",      "dun_ticket",     "world_boss_count",
              "ability",        "garchar_point", "garchar_count", "ability_atk",    "ability_cri",
              "ability_pass",   "ability_head",  "jjambab",       "jjambab_lv",     "jr_ticket",
              "jjam_tiger",     "jjam_tiger2",   "enhence_stone", "enhence_pieace", "char_lv"}) {
            v[k] = "0";
        }
        // Only the keys the record carries.
        std::unordered_set<std::string> carried(login_keys().begin(), login_keys().end());
        for (auto it = v.begin(); it != v.end();) it = carried.count(it->first) ? std::next(it) : v.erase(it);
        return v;
    }();
    return values;
}

const LoginValues& first_run_login_values() {
    static const LoginValues values = [] {
        LoginValues v;
        for (const auto& f : login_fields()) {
            for (const auto& k : f.keys) v[k] = is_text_kind(f.parse) ? "" : "0";
        }
        for (const auto& [k, value] : fresh_install_values()) v[k] = value;
        return v;
    }();
    return values;
}

LoginValues login_fixture_values() {
    LoginValues v;
    // Every number distinct, so a value that lands under the wrong key shows.
    int next = 1000;
    for (const auto& f : login_fields()) {
        for (const auto& k : f.keys) {
            if (!v.count(k)) v[k] = std::to_string(next++);
        }
    }
    v["gold"] = "123456789012345678901234567890";
    v["ruby"] = "98765";
    v["mile"] = "4321";
    v["nickname"] = "테스트용사";
    v["usertag"] = "4242";
    v["login_code"] = "0123456789abcdef0123456789abcdef";
    v["step"] = "137";
    v["black"] = "0";
    v["blackCode"] = "0";
    v["chatting_black"] = "1";
    v["enhence8_lv"] = "0";  // comes back as 1 after the restore
    const char* totals[] = {"total_kills", "total_boss_kills", "total_dunclear", "total_worldclear"};
    for (int i = 0; i < 4; ++i) {
        v[totals[i]] = "9000000000000000000" + std::to_string(i + 1);
        v[std::string(totals[i]) + "_mis_now"] = "8000000000000000000" + std::to_string(i + 1);
    }
    // Counts with gaps and flags of 0 and 1, so the count pass over the flags has work to do.
    for (int k = 0; k < 7; ++k) {
        std::string kind = kKinds[k];
        int n = k == 2 ? 40 : 30;
        for (int g = 1; g <= n; ++g) {
            v["cnt_" + kind + std::to_string(g)] = std::to_string((g + k) % 4);
            v["has_" + kind + std::to_string(g)] = std::to_string(g % 2);
        }
        int last = k == 2 ? 80 : 70;
        for (int g = n + 1; g <= last; ++g) {
            v["has_" + kind + std::to_string(g)] = g % 3 == 0 ? "1" : "0";
        }
        v["e_" + kind] = std::to_string(k + 2);
    }
    return v;
}

std::optional<std::string> compose_login_record(const LoginValues& values, int offline_time,
                                                std::string* error) {
    std::vector<std::string> fields;
    fields.reserve(kLoginFieldCount);
    const auto& layout = login_fields();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const LoginField& f = layout[i];
        if (f.parse == LoginParse::unstored) {
            fields.push_back(std::to_string(offline_time));
            continue;
        }
        std::vector<std::string> entries;
        for (const auto& key : f.keys) {
            auto it = values.find(key);
            auto bad = [&](const char* why) {
                set_error(error, "login field " + std::to_string(i) + ", key \"" + key + "\": " + why);
                return std::nullopt;
            };
            if (it == values.end()) return bad("missing");
            const std::string& value = it->second;
            switch (f.parse) {
                case LoginParse::text:
                    if (value.find('.') != std::string::npos) return bad("holds a \".\"");
                    break;
                case LoginParse::decimal_text:
                case LoginParse::big:
                case LoginParse::chat_block:
                    if (!is_decimal_integer(value)) return bad("not a decimal integer");
                    break;
                default:
                    if (!is_int32(value)) return bad("not a 32-bit integer");
                    break;
            }
            entries.push_back(value);
        }
        switch (f.parse) {
            case LoginParse::owned_lists: {
                std::vector<std::string> lists;
                std::size_t at = 0;
                for (std::size_t n : f.groups) {
                    std::vector<std::string> part(entries.begin() + static_cast<std::ptrdiff_t>(at),
                                                  entries.begin() + static_cast<std::ptrdiff_t>(at + n));
                    lists.push_back(join(part, ","));
                    at += n;
                }
                fields.push_back(join(lists, "/"));
                break;
            }
            case LoginParse::slash_ints:
                fields.push_back(join(entries, "/"));
                break;
            default:
                fields.push_back(join(entries, ","));
                break;
        }
    }
    return join(fields, ".");
}

bool check_login_record(std::string_view reply, std::string* error) {
    auto fields = split(reply, ".");
    if (fields.size() != kLoginFieldCount) {
        set_error(error, "the login record has " + std::to_string(fields.size()) + " fields, not 79");
        return false;
    }
    const auto& layout = login_fields();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const LoginField& f = layout[i];
        std::string_view text = fields[i];
        auto bad = [&](const std::string& why) {
            set_error(error,
                      "login field " + std::to_string(i) + " (" + std::string(f.content) + "): " + why);
            return false;
        };
        auto ints = [&](std::string_view list_text, std::string_view sep, std::size_t at_least) {
            auto entries = split(list_text, sep);
            if (entries.size() < at_least)
                return bad("has " + std::to_string(entries.size()) + " entries, needs " +
                           std::to_string(at_least));
            for (std::size_t e = 0; e < at_least; ++e) {
                if (!parse_int32(entries[e]))
                    return bad("entry " + std::to_string(e + 1) + " is not an integer");
            }
            return true;
        };
        switch (f.parse) {
            case LoginParse::text:
                break;
            case LoginParse::decimal_text:
            case LoginParse::big:
            case LoginParse::chat_block:
                if (!is_decimal_integer(text)) return bad("not a decimal integer");
                break;
            case LoginParse::int_value:
            case LoginParse::unstored:
                if (!parse_int32(text)) return bad("not an integer");
                break;
            case LoginParse::int_list:
            case LoginParse::count_list:
                if (!ints(text, ",", f.keys.size())) return false;
                break;
            case LoginParse::slash_ints:
                if (!ints(text, "/", f.keys.size())) return false;
                break;
            case LoginParse::equip_list:
                if (!ints(text, ",", 5)) return false;
                break;
            case LoginParse::open_list:
                if (!text.empty() && !ints(text, ",", split(text, ",").size())) return false;
                break;
            case LoginParse::owned_lists: {
                auto lists = split(text, "/");
                if (lists.size() < f.groups.size())
                    return bad("has " + std::to_string(lists.size()) + " lists, needs 7");
                for (std::size_t g = 0; g < f.groups.size(); ++g) {
                    if (!ints(lists[g], ",", f.groups[g])) return false;
                }
                break;
            }
        }
    }
    if (error) error->clear();
    return true;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> out;
    if (separator.empty()) {
        out.push_back(text);
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::optional<int> parse_int32(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!is_int32(text)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

bool is_decimal_integer(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace rules
