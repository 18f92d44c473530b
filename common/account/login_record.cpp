/*
 * Turns one ordered table of field descriptions into a composer that writes an account's values as
 * a single text and into checks that read such a text back. The table, the key list and the
 * default values are each built once on first use and shared by reference afterwards. Composing,
 * checking and the default values walk the same table, so a field's position there is its position
 * in the text. Values are held by key spelling, and splitting and number parsing sit in small
 * helpers at the end. Failures come back as an empty result or false, with the reason in an
 * optional error string.
 */
#include "common/account/login_record.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "common/account/first_run.hpp"

namespace rules {

namespace {

using keys::Kind;

// Both ends are inclusive: from 8 to 17 gives ten names. A range with `from` above `to` gives an
// empty list.
template <class Family>
std::vector<std::string> names(const Family& family, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.emplace_back(family(n).name());
    return out;
}

std::vector<std::string> names(const keys::PerKindNumbered<std::int32_t>& family, Kind k, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.emplace_back(family(k, n).name());
    return out;
}

std::vector<std::string> names(std::initializer_list<keys::Key<std::int32_t>> list) {
    std::vector<std::string> out;
    for (const auto& k : list) out.emplace_back(k.name());
    return out;
}

// Each builder takes keys of the type its way of reading stores.
LoginField text(std::string_view content, const keys::Key<std::string>& key, int progress = 0) {
    // The initialiser is positional: the three empty braces are groups, prefix and suffix.
    // Reordering the members of LoginField would need the same change in every builder that lists
    // them this way; raise_zero_to_one and kind keep their defaults.
    return LoginField{content, LoginParse::text, {std::string(key.name())}, {}, {}, {}, progress};
}

// decimal_text or big.
LoginField big(std::string_view content, LoginParse parse, const keys::Key<engine::BigInt>& key,
               int progress = 0) {
    return LoginField{content, parse, {std::string(key.name())}, {}, {}, {}, progress};
}

// int_value or chat_block.
LoginField number(std::string_view content, LoginParse parse, const keys::Key<std::int32_t>& key,
                  int progress = 0) {
    return LoginField{content, parse, {std::string(key.name())}, {}, {}, {}, progress};
}
LoginField number(std::string_view content, const keys::Key<std::int32_t>& key, int progress = 0) {
    return number(content, LoginParse::int_value, key, progress);
}

LoginField list(std::string_view content, LoginParse parse, std::vector<std::string> keys, int progress = 0) {
    return LoginField{content, parse, std::move(keys), {}, {}, {}, progress};
}

// A kind's copies held, grades 1 to `grades`; each count above 0 also sets its "has_" flag.
LoginField counts(std::string_view content, Kind k, int grades, int progress) {
    // The keys listed are the count keys alone. The kind is stored beside them so that a reader
    // can find the matching "has_" key of the same grade.
    LoginField f = list(content, LoginParse::count_list, names(keys::cnt, k, 1, grades), progress);
    f.kind = k;
    return f;
}

LoginField open(std::string_view content, const keys::Numbered<std::int32_t>& family, int count,
                int progress) {
    // The full key list serves the composer, which writes every entry. The prefix and suffix let a
    // reader spell the key of entry k for however many entries arrive.
    LoginField f = list(content, LoginParse::open_list, names(family, 1, count), progress);
    f.prefix = family.prefix();
    f.suffix = family.suffix();
    return f;
}

// The order of the push_back calls is the reply order. A field inserted in the middle shifts every
// later one, and with it the positions listed in opponent_record_reads; adding or removing one
// also changes the total that kLoginFieldCount states.
std::vector<LoginField> build_fields() {
    using P = LoginParse;
    namespace k = keys;
    std::vector<LoginField> f;
    f.push_back(big("gold", P::decimal_text, k::gold, 1));
    f.push_back(big("rubies", P::decimal_text, k::ruby, 2));
    f.push_back(counts("helmet counts", Kind::helmet, 30, 3));
    f.push_back(counts("vest counts", Kind::jjokki, 30, 4));
    f.push_back(counts("gun counts", Kind::gun, 40, 5));
    f.push_back(counts("glove counts", Kind::hand, 30, 6));
    f.push_back(counts("boot counts", Kind::foot, 30, 7));
    f.push_back(open("supply counts", k::supply_cnt, 10, 8));
    f.push_back(open("gold-stat levels", k::enhence_lv, 7, 9));
    f.push_back(big("mileage", P::decimal_text, k::mile, 10));
    {
        // Entries follow the order of kKinds, so changing that array reorders this list and the
        // ever-owned lists below.
        std::vector<std::string> equipped;
        for (Kind kind : k::kKinds) equipped.emplace_back(k::equipped(kind).name());
        f.push_back(list("equipped grades - 1", P::equip_list, std::move(equipped), 11));
    }
    {
        // Keys and group sizes grow together in the loop, and the sizes must add up to the number
        // of keys, because the composer cuts the flat key list by them.
        LoginField owned{"ever-owned flags", P::owned_lists, {}, {}, {}, {}, 12};
        for (Kind kind : k::kKinds) {
            // Guns have 40 grades here and the other kinds 30. The crafted grades above these
            // limits travel in separate fields further down, for the kinds that have them.
            int n = kind == Kind::gun ? 40 : 30;
            for (auto& key : names(k::has, kind, 1, n)) owned.keys.push_back(key);
            owned.groups.push_back(static_cast<std::size_t>(n));
        }
        f.push_back(std::move(owned));
    }
    f.push_back(text("nickname", k::nickname));
    f.push_back(text("user tag", k::usertag, 13));
    f.push_back(list("purchase states", P::slash_ints,
                     names({k::item_starter, k::item_advertise, k::package_step}), 14));
    f.push_back(number("first step not yet cleared", k::step, 15));
    f.push_back(list("collection registrations", P::int_list, names(k::collect, 1, 90), 16));
    f.push_back(list("mission steps 1-7", P::int_list, names(k::mission, 1, 7), 17));
    f.push_back(number("guide step", k::guide));
    f.push_back(number("guide progress", k::guide_amount, 18));
    f.push_back(number("kills in the current step", k::kills));
    f.push_back(number("blocked flag", k::black));
    f.push_back(number("block reason code", k::blackCode));
    f.push_back(number("attendance track 1 day count", k::att_cnt));
    f.push_back(text("login code", k::login_code, 19));
    f.push_back(number("dungeon tickets", k::dun_ticket, 20));
    f.push_back(list("medal counts 1-10", P::int_list, names(k::order_num, 1, 10), 21));
    f.push_back(number("world-boss entries", k::world_boss_count, 22));
    f.push_back(number("roulette tickets", k::rullet_ticket, 23));
    f.push_back(number("duel tickets", k::pvp_ticket, 24));
    f.push_back(big("lifetime kills", P::big, k::total_kills));
    f.push_back(big("lifetime boss kills", P::big, k::total_boss_kills));
    f.push_back(big("lifetime dungeon clears", P::big, k::total_dunclear));
    f.push_back(big("lifetime world-boss clears", P::big, k::total_worldclear));
    f.push_back(big("kills counted for missions", P::big, k::total_kills_mis_now));
    f.push_back(big("boss kills counted for missions", P::big, k::total_boss_kills_mis_now));
    f.push_back(big("dungeon clears counted for missions", P::big, k::total_dunclear_mis_now));
    f.push_back(big("world-boss clears counted for missions", P::big, k::total_worldclear_mis_now, 25));
    f.push_back(number("chat block", P::chat_block, k::chatting_black, 26));
    f.push_back(number("ability points", k::ability));
    f.push_back(number("gacha points", k::garchar_point));
    f.push_back(number("gacha draw count", k::garchar_count, 27));
    f.push_back(list("ability levels", P::int_list,
                     names({k::ability_atk, k::ability_cri, k::ability_pass, k::ability_head, k::jjambab_lv,
                            k::ability_super}),
                     28));
    f.push_back(number("jjambab stock", k::jjambab, 29));
    f.push_back(number("refining stones", k::jr_ticket, 30));
    f.push_back(number("tiger item level 1", k::jjam_tiger, 31));
    f.push_back(number("enhancement stones", k::enhence_stone));
    f.push_back(number("enhancement pieces", k::enhence_pieace, 32));
    // The entry order is the order of this list and not strictly by tier: item_enhence3 is the
    // seventh entry, between the second helmet tier and the two knife tiers.
    f.push_back(list("equipment tiers", P::int_list,
                     names({k::tier(Kind::gun, 1), k::tier(Kind::jjokki, 1), k::tier(Kind::helmet, 1),
                            k::tier(Kind::gun, 2), k::tier(Kind::jjokki, 2), k::tier(Kind::helmet, 2),
                            k::item_enhence3, k::tier(Kind::knife, 1), k::tier(Kind::knife, 2)}),
                     33));
    {
        LoginField levels = list("gold-stat levels 8 and 9", P::int_list, names(k::enhence_lv, 8, 9), 34);
        // This flag acts on the reading side. The composer does not look at it and writes a stored
        // 0 as 0.
        levels.raise_zero_to_one = true;
        f.push_back(std::move(levels));
    }
    f.push_back(number("tiger item level 2", k::jjam_tiger2, 35));
    f.push_back(list("crafted guns, ever-owned", P::int_list, names(k::has, Kind::gun, 41, 80), 36));
    f.push_back(number("scrap iron", k::iron_cnt, 37));
    f.push_back(open("food counts", k::food_cnt, 9, 0));
    f.push_back(number("energy drinks", k::energy_drink, 38));
    f.push_back(list("medal counts 11-20", P::int_list, names(k::order_num, 11, 20), 39));
    f.push_back(number("tiger item level 3", k::jjam_tiger3, 40));
    f.push_back(number("tiger item level 4", k::jjam_tiger4, 41));
    f.push_back(number("tower floor", k::top_stage, 42));
    f.push_back(list("mission steps 8-17", P::int_list, names(k::mission, 8, 17), 43));
    f.push_back(counts("knife counts", Kind::knife, 30, 44));
    // The field has no keys, so the composer fills it from its offline_time argument, but it still
    // takes a position in the reply.
    f.push_back(LoginField{"the offline time", P::unstored, {}, {}, {}, {}, 45});
    f.push_back(list("patch pieces", P::int_list, names(k::cnt_parch, 1, 20), 46));
    f.push_back(number("attendance track 2 day count", k::att_cnt2));
    f.push_back(
        list("second ability levels", P::int_list,
             names({k::ability_atk2, k::ability_cri2, k::ability_pass2, k::ability_head2, k::ability_super2}),
             47));
    f.push_back(list("equipment tiers 3 and 4", P::int_list,
                     names({k::tier(Kind::gun, 3), k::tier(Kind::jjokki, 3), k::tier(Kind::helmet, 3),
                            k::tier(Kind::knife, 3), k::tier(Kind::gun, 4), k::tier(Kind::jjokki, 4),
                            k::tier(Kind::helmet, 4), k::tier(Kind::knife, 4)}),
                     48));
    f.push_back(number("special enhancement stones", k::spl_enhence_stone, 49));
    f.push_back(list("bullets", P::int_list, names(k::cnt_bullet, 1, 10), 50));
    f.push_back(number("weekday-dungeon tickets bought today", k::week_dun_buy_cnt, 51));
    f.push_back(number("growth level", k::char_lv, 52));
    f.push_back(list("crafted helmets, ever-owned", P::int_list, names(k::has, Kind::helmet, 31, 70), 53));
    f.push_back(list("crafted vests, ever-owned", P::int_list, names(k::has, Kind::jjokki, 31, 70), 54));
    f.push_back(list("crafted knives, ever-owned", P::int_list, names(k::has, Kind::knife, 31, 70), 55));
    f.push_back(counts("pistol counts", Kind::small_gun, 30, 56));
    f.push_back(list("pistol tiers", P::int_list,
                     names({k::tier(Kind::small_gun, 1), k::tier(Kind::small_gun, 2),
                            k::tier(Kind::small_gun, 3), k::tier(Kind::small_gun, 4)}),
                     57));
    // These five keys are also the second half of "medal counts 11-20". The composer writes the
    // same value in both places, and login_keys has to drop the repeat.
    f.push_back(list("medal counts 16-20", P::int_list, names(k::order_num, 16, 20), 58));
    f.push_back(number("refine points", k::jr_point, 59));
    f.push_back(open("refine-point levels", k::jr_level, 3, 60));
    f.push_back(list("crafted pistols, ever-owned", P::int_list, names(k::has, Kind::small_gun, 31, 70), 61));
    return f;
}

bool is_text_kind(LoginParse p) { return p == LoginParse::text; }

// True when the text is an integer that fits 32 bits: "2147483647" passes and "2147483648" fails
// with an out-of-range result.
bool is_int32(std::string_view s) {
    // This test comes first because it rules out empty text, which makes front() valid, and a
    // second sign such as "+-5", which would otherwise pass once the plus is removed.
    if (!is_decimal_integer(s)) return false;
    // std::from_chars accepts a leading minus but not a leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// A caller that passes no error string still gets the failure result; the text is then dropped.
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

const std::vector<LoginField>& login_fields() {
    // Built on the first call. The static lives until the program ends, so references to the table
    // stay valid, and the `content` views point at string literals.
    static const std::vector<LoginField> fields = build_fields();
    return fields;
}

const std::vector<std::string>& login_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        std::unordered_set<std::string> seen;
        for (const auto& f : login_fields()) {
            for (const auto& k : f.keys) {
                // insert reports whether the key was new, so a repeated key keeps its first
                // position. The medal key for 16 is listed with 11-20 and skipped when it turns up
                // again.
                if (seen.insert(k).second) out.push_back(k);
            }
        }
        return out;
    }();
    return keys;
}

bool is_server_owned_key(std::string_view key) {
    // The comparison is by whole spelling, so a key that merely starts like one of these five does
    // not match.
    for (std::string_view owned : {keys::nickname.name(), keys::usertag.name(), keys::login_code.name(),
                                   keys::black.name(), keys::blackCode.name()})
        if (key == owned) return true;
    return false;
}

const LoginValues& fresh_install_values() {
    static const LoginValues values = [] {
        // Only the keys the record carries.
        std::unordered_set<std::string> carried(login_keys().begin(), login_keys().end());
        LoginValues v;
        // The group guards are not consulted: a new account holds no keys yet, so every group
        // counts as missing. If two groups write the same key, the later write wins, as it would
        // when written in order.
        for (const DefaultGroup& group : first_run_defaults())
            for (const Default& d : group.writes)
                if (carried.count(std::string(d.key.spelling())))
                    v[std::string(d.key.spelling())] = value_text(d.value);
        return v;
    }();
    return values;
}

const LoginValues& first_run_login_values() {
    static const LoginValues values = [] {
        LoginValues v;
        for (const auto& f : login_fields()) {
            // A zero or an empty text is laid down for every key first, and the fresh-install
            // values then overwrite it. In the reverse order the zeros would wipe out the
            // defaults.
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
            // A key listed in two fields keeps its first number, so both places in the record
            // carry the same value and the numbering does not skip.
            if (!v.count(k)) v[k] = std::to_string(next++);
        }
    }
    // operator[] creates an entry that is not there yet, so these lines work for keys inside and
    // outside the layout.
    auto at = [&v](const auto& key) -> std::string& { return v[std::string(key.name())]; };
    // Thirty digits, far beyond 64 bits, so any step that narrows gold to a machine integer shows
    // up.
    at(keys::gold) = "123456789012345678901234567890";
    at(keys::ruby) = "98765";
    at(keys::mile) = "4321";
    at(keys::nickname) = "테스트용사";
    at(keys::usertag) = "4242";
    at(keys::login_code) = "0123456789abcdef0123456789abcdef";
    at(keys::step) = "137";
    at(keys::black) = "0";
    at(keys::blackCode) = "0";
    at(keys::chatting_black) = "1";
    at(keys::enhence_lv(8)) = "0";  // comes back as 1 after the restore
    const keys::Key<engine::BigInt> totals[] = {keys::total_kills, keys::total_boss_kills,
                                                keys::total_dunclear, keys::total_worldclear};
    const keys::Key<engine::BigInt> mission_totals[] = {
        keys::total_kills_mis_now, keys::total_boss_kills_mis_now, keys::total_dunclear_mis_now,
        keys::total_worldclear_mis_now};
    for (int i = 0; i < 4; ++i) {
        // The first digit tells the lifetime totals from the mission totals, and the last one, 1
        // to 4, tells the four of each group apart.
        at(totals[i]) = "9000000000000000000" + std::to_string(i + 1);
        at(mission_totals[i]) = "8000000000000000000" + std::to_string(i + 1);
    }
    // Counts with gaps and flags of 0 and 1, so the count pass over the flags has work to do.
    for (int k = 0; k < 7; ++k) {
        Kind kind = keys::kKinds[static_cast<std::size_t>(k)];
        int n = kind == Kind::gun ? 40 : 30;
        for (int g = 1; g <= n; ++g) {
            // For the first kind (k = 0), grade 2 has count 2 but flag 0, so the flag must come
            // from the count. For the second kind, grade 3 has count 0 and flag 1, so an owned
            // flag must survive an empty count.
            at(keys::cnt(kind, g)) = std::to_string((g + k) % 4);
            at(keys::has(kind, g)) = std::to_string(g % 2);
        }
        int last = kind == Kind::gun ? 80 : 70;
        // Every third crafted grade is owned: 33 gets "1", 31 and 32 get "0". The loop covers all
        // seven kinds, including those without a crafted field; the composer looks up keys by
        // field and ignores such extras.
        for (int g = n + 1; g <= last; ++g) at(keys::has(kind, g)) = g % 3 == 0 ? "1" : "0";
        at(keys::equipped(kind)) = std::to_string(k + 2);
    }
    return v;
}

std::optional<std::string> compose_login_record(const LoginValues& values, int offline_time,
                                                std::string* error) {
    // Written straight into one text: a login composes some 600 values, none of them copied on
    // the way.
    std::string out;
    out.reserve(8192);
    // Pointers into `values`, which is const and outlives the call's use of them. The vector is
    // reused from field to field to avoid new allocations.
    std::vector<const std::string*> entries;
    // Writes the entries from `from` up to but not including `to`, with the separator between them
    // and none at either end. A range of one entry therefore gives the bare value.
    auto put = [&out, &entries](std::size_t from, std::size_t to, char sep) {
        for (std::size_t e = from; e < to; ++e) {
            if (e > from) out += sep;
            out += *entries[e];
        }
    };
    const auto& layout = login_fields();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const LoginField& f = layout[i];
        // The dot is written before the unstored branch can skip ahead, so each field after the
        // first gets one: 79 fields have 78 dots, even where a field is empty.
        if (i) out += '.';
        if (f.parse == LoginParse::unstored) {
            out += std::to_string(offline_time);
            continue;
        }
        entries.clear();
        for (const auto& key : f.keys) {
            auto it = values.find(key);
            // Returning std::nullopt drops the partly built text, so the caller gets a whole
            // record or none. The message names the position and the key and leaves the value out.
            auto bad = [&](const char* why) {
                set_error(error, "login field " + std::to_string(i) + ", key \"" + key + "\": " + why);
                return std::nullopt;
            };
            if (it == values.end()) return bad("missing");
            const std::string& value = it->second;
            switch (f.parse) {
                case LoginParse::text:
                    // A dot inside a text would split it into two fields and shift all that
                    // follow. A comma is allowed, because a text field holds one key and is not
                    // split further.
                    if (value.find('.') != std::string::npos) return bad("holds a \".\"");
                    break;
                case LoginParse::decimal_text:
                case LoginParse::big:
                case LoginParse::chat_block:
                    // These values may exceed 32 bits, so their form is tested and their size is
                    // not.
                    if (!is_decimal_integer(value)) return bad("not a decimal integer");
                    break;
                default:
                    // Covers the single integers and the entries of all list kinds. As nothing but
                    // a sign and digits passes, no value can bring in a separator of its own.
                    if (!is_int32(value)) return bad("not a 32-bit integer");
                    break;
            }
            entries.push_back(&value);
        }
        switch (f.parse) {
            case LoginParse::owned_lists: {
                // `at` is the start of the current list within the flat entries. Sizes of 30, 40
                // and 30 would give lists starting at 0, 30 and 70. A size too large for the keys
                // would read past the end of the entries.
                std::size_t at = 0;
                for (std::size_t g = 0; g < f.groups.size(); ++g) {
                    if (g) out += '/';
                    put(at, at + f.groups[g], ',');
                    at += f.groups[g];
                }
                break;
            }
            case LoginParse::slash_ints:
                put(0, entries.size(), '/');
                break;
            default:
                put(0, entries.size(), ',');
                break;
        }
    }
    // On success the error string is left as it was, while the two record checks clear it; test
    // the returned value and not the text.
    return out;
}

namespace {

// Field i of the layout read from `text`, as the restore reads it.
bool check_field(std::size_t i, std::string_view text, std::string* error) {
    // The index is not tested here. Both callers make sure that it lies inside the layout and the
    // record before they call.
    const LoginField& f = login_fields()[i];
    auto bad = [&](const std::string& why) {
        set_error(error, "login field " + std::to_string(i) + " (" + std::string(f.content) + "): " + why);
        return false;
    };
    // Entries past `at_least` are neither parsed nor counted as wrong, so a longer list from the
    // sender still fits. Blanks around an entry pass here, although the composer refuses them.
    auto ints = [&](std::string_view list_text, std::string_view sep, std::size_t at_least) {
        auto entries = split(list_text, sep);
        if (entries.size() < at_least)
            return bad("has " + std::to_string(entries.size()) + " entries, needs " + std::to_string(at_least));
        for (std::size_t e = 0; e < at_least; ++e) {
            if (!parse_int32(entries[e])) return bad("entry " + std::to_string(e + 1) + " is not an integer");
        }
        return true;
    };
    switch (f.parse) {
        case LoginParse::text:
            break;
        case LoginParse::decimal_text:
        case LoginParse::big:
        case LoginParse::chat_block:
            // Unlike the 32-bit numbers, these are not trimmed: a blank before or after the digits
            // fails the check.
            if (!is_decimal_integer(text)) return bad("not a decimal integer");
            break;
        case LoginParse::int_value:
        case LoginParse::unstored:
            if (!parse_int32(text)) return bad("not an integer");
            break;
        case LoginParse::int_list:
        case LoginParse::count_list:
            return ints(text, ",", f.keys.size());
        case LoginParse::slash_ints:
            return ints(text, "/", f.keys.size());
        case LoginParse::equip_list:
            // Five entries are enough here although the composer writes one per kind, so the
            // shorter lists that the layout permits pass too.
            return ints(text, ",", 5);
        case LoginParse::open_list:
            // Empty text has to be accepted first: split would return one empty entry for it, and
            // that is not an integer. Otherwise every entry present is checked, so "1,,3" fails at
            // entry 2.
            return text.empty() || ints(text, ",", split(text, ",").size());
        case LoginParse::owned_lists: {
            auto lists = split(text, "/");
            if (lists.size() < f.groups.size()) return bad("has " + std::to_string(lists.size()) + " lists, needs 7");
            for (std::size_t g = 0; g < f.groups.size(); ++g) {
                // The helper has already set the error text, so the result is just passed on. The
                // entry number in that text counts from the start of the one "/"-list.
                if (!ints(lists[g], ",", f.groups[g])) return false;
            }
            break;
        }
    }
    return true;
}

}  // namespace

bool check_login_record(std::string_view reply, std::string* error) {
    auto fields = split(reply, ".");
    // The count must match exactly, one field too many fails as well. Testing it before the loop
    // also keeps fields[i] in range there.
    if (fields.size() != kLoginFieldCount) {
        set_error(error, "the login record has " + std::to_string(fields.size()) + " fields, not 79");
        return false;
    }
    for (std::size_t i = 0; i < login_fields().size(); ++i) {
        if (!check_field(i, fields[i], error)) return false;
    }
    // Clears what an earlier failed check may have left in a reused string.
    if (error) error->clear();
    return true;
}

const std::vector<FieldRead>& opponent_record_reads() {
    // Each pair is a field position in build_fields and the number of leading entries needed. {62,
    // 19} asks for the first 19 of the 20 patch pieces, and {10, 0} applies the login's own rule
    // to the equipped grades. The highest position is 69, which is why the record needs 70 fields.
    static const std::vector<FieldRead> reads = {
        {7, 7},  {8, 7},  {10, 0}, {12, 0}, {14, 3}, {26, 10}, {42, 6}, {45, 0}, {48, 9}, {49, 2},
        {50, 0}, {53, 9}, {55, 5}, {56, 0}, {57, 0}, {62, 19}, {64, 5}, {65, 8}, {67, 5}, {69, 0}};
    return reads;
}

bool check_record_fields(std::string_view record, std::size_t min_fields, const std::vector<FieldRead>& reads,
                         std::string* error) {
    auto fields = split(record, ".");
    if (fields.size() < min_fields) {
        set_error(error, "the record has " + std::to_string(fields.size()) + " fields, needs " +
                             std::to_string(min_fields));
        return false;
    }
    for (const FieldRead& r : reads) {
        // Both limits matter: the first guards the received record, the second the layout table,
        // since a record may be longer than the layout and extra fields are no error here.
        if (r.field >= fields.size() || r.field >= login_fields().size()) {
            set_error(error, "the record has no field " + std::to_string(r.field));
            return false;
        }
        const LoginField& f = login_fields()[r.field];
        if (r.entries == 0) {
            if (!check_field(r.field, fields[r.field], error)) return false;
            continue;
        }
        // A list read only in part: its first entries must be there and be numbers.
        auto entries = split(fields[r.field], f.parse == LoginParse::slash_ints ? "/" : ",");
        std::string why;
        if (entries.size() < r.entries) {
            why = "has " + std::to_string(entries.size()) + " entries, needs " + std::to_string(r.entries);
        } else {
            // The loop ends as soon as `why` is filled, so the message names the first bad entry.
            for (std::size_t e = 0; e < r.entries && why.empty(); ++e)
                if (!parse_int32(entries[e])) why = "entry " + std::to_string(e + 1) + " is not an integer";
        }
        if (!why.empty()) {
            set_error(error, "login field " + std::to_string(r.field) + " (" + std::string(f.content) + "): " + why);
            return false;
        }
    }
    if (error) error->clear();
    return true;
}

// The result has at least one piece, and empty pieces are kept: "a,,b" gives three and "a," gives
// two. The pieces are views into `text`, so the caller must keep that text alive while using them.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> out;
    // An empty separator would be found at `start` each time without moving on, and the loop would
    // not end.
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
    // Checked after trimming, so " +7 " gives 7 while "1 2" fails. It also proves the range, which
    // is why the conversion below ignores its result.
    if (!is_int32(text)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Leading zeros and any length pass, so "007" is accepted; a lone sign or empty text is not.
// Callers that need a limited size must test it themselves, as is_int32 does.
bool is_decimal_integer(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace rules
