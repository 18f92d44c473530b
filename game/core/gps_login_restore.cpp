// The login reply read whole: 79 fields in the layout the server composes them by, every number
// checked, before a single key is written.
#include <string>
#include <vector>

#include "common/keys/all.hpp"
#include "engine/base/bigint.hpp"
#include "game/core/gps_login.hpp"
#include "common/protocol/reply.hpp"
#include "common/account/login_record.hpp"

namespace game {

namespace {

using Values = gps_login::LoginValues;
using rules::LoginParse;

// Looks in the staged map, not in the store. A missing key and a value held as text both give 0,
// so a count can be compared without first asking whether its field put it there.
int staged_int(const Values& v, std::string_view key) {
    auto it = v.find(key);
    if (it == v.end()) return 0;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    return i ? *i : 0;
}

}  // namespace

// Fields are matched to the layout purely by position, and all results are staged in a local map.
// The first field that fails ends the parse with nullopt and a message, so the caller gets either
// the whole set or nothing. `error` may be null; after a success it is emptied. When two fields
// write the same key, the later one in the layout wins.
std::optional<gps_login::LoginValues> gps_login::parse_login_record(std::string_view reply,
                                                                    std::string* error) {
    auto fail = [error](std::string why) -> std::optional<LoginValues> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto& layout = rules::login_fields();
    const std::vector<std::string> fields = split_reply(reply, reply_sep::dot);
    // Must come before the loop, which runs over the layout and indexes `fields` with the same
    // number.
    if (fields.size() != layout.size())
        return fail("the login reply has " + std::to_string(fields.size()) + " fields, not " +
                    std::to_string(layout.size()));

    Values out;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const rules::LoginField& f = layout[i];
        const std::string& text = fields[i];
        std::string why;
        // The field number in a message counts from 0, as the layout does, while entry and list
        // numbers count from 1.
        auto where = [&] {
            return "login field " + std::to_string(i) + " (" + std::string(f.content) + "): ";
        };
        // The first `n` entries as integers, stored under keys[from..from+n).
        auto ints = [&](const std::vector<std::string>& entries, std::size_t n, std::vector<int>& got) {
            // Too few entries refuse the field, but extra ones are ignored: with n = 3, "4,5,6,7"
            // gives 4, 5 and 6. The values only go into `got`; each case stores them under its own
            // keys.
            if (entries.size() < n) {
                why = "has " + std::to_string(entries.size()) + " entries, needs " + std::to_string(n);
                return false;
            }
            // `got` is reused for each list of a field, so it has to start empty or the entries of
            // the list before would be stored again.
            got.clear();
            for (std::size_t e = 0; e < n; ++e) {
                auto v = parse_int(entries[e]);
                if (!v) {
                    why = "entry " + std::to_string(e + 1) + " is not an integer";
                    return false;
                }
                got.push_back(*v);
            }
            return true;
        };
        std::vector<int> got;
        switch (f.parse) {
            case LoginParse::text:
                out[f.keys[0]] = text;
                break;
            case LoginParse::decimal_text:
                // Kept as the server wrote it, so it must already be what the currency code parses.
                if (!engine::BigInt::parse(text)) return fail(where() + "not a decimal integer");
                out[f.keys[0]] = text;
                break;
            case LoginParse::big: {
                auto v = parse_big(text);
                if (!v) return fail(where() + "not a decimal integer");
                // Stored as the parsed number's own text, where decimal_text keeps the reply's
                // characters.
                out[f.keys[0]] = v->str();
                break;
            }
            case LoginParse::chat_block: {
                auto v = parse_big(text);
                if (!v) return fail(where() + "not a decimal integer");
                // The reply's 1 is stored as 2, and every other number as 0.
                out[f.keys[0]] = std::int32_t{v->str() == "1" ? 2 : 0};
                break;
            }
            case LoginParse::int_value:
            case LoginParse::unstored: {
                auto v = parse_int(text);
                if (!v) return fail(where() + "not an integer");
                // An unstored field is still parsed, so a bad number in it refuses the whole
                // reply, but no key is written for it.
                if (f.parse == LoginParse::int_value) out[f.keys[0]] = std::int32_t{*v};
                break;
            }
            case LoginParse::int_list:
            case LoginParse::count_list:
            case LoginParse::slash_ints: {
                auto entries = split_reply(
                    text, f.parse == LoginParse::slash_ints ? reply_sep::slash : reply_sep::comma);
                // Needs one entry for each key of the field; the separator is the only difference
                // between the slash form and the comma forms.
                if (!ints(entries, f.keys.size(), got)) return fail(where() + why);
                for (std::size_t e = 0; e < got.size(); ++e) {
                    // Entry e belongs to grade e + 1. For a field with a kind and no raising,
                    // "0,3" stores the counts 0 and 3 and marks only grade 2 as owned.
                    int v = got[e];
                    // Raised before the value is stored and before the ownership test below, so in
                    // a field with a kind a raised 0 marks its grade as owned too.
                    if (f.raise_zero_to_one && v == 0) v = 1;
                    out[f.keys[e]] = std::int32_t{v};
                    // Copies held of a grade mean the grade was owned.
                    if (f.kind && v > 0)
                        out[std::string(keys::has(*f.kind, static_cast<std::int64_t>(e) + 1).name())] =
                            std::int32_t{1};
                }
                break;
            }
            case LoginParse::open_list: {
                // As many as listed; an empty field lists none.
                if (text.empty()) break;
                auto entries = split_reply(text, reply_sep::comma);
                // The number asked for is the number listed, so the length test cannot fail here;
                // only an entry that is not an integer refuses the field. Keys are numbered from
                // 1: "5,7" puts 5 under number 1 and 7 under number 2, between the field's prefix
                // and suffix.
                if (!ints(entries, entries.size(), got)) return fail(where() + why);
                for (std::size_t e = 0; e < got.size(); ++e)
                    out[f.prefix + std::to_string(e + 1) + f.suffix] = std::int32_t{got[e]};
                break;
            }
            case LoginParse::equip_list: {
                auto entries = split_reply(text, reply_sep::comma);
                // Five kinds always; the knife with exactly six entries, the pistol too with seven.
                std::size_t n = entries.size() == 6 || entries.size() == 7 ? entries.size() : 5;
                // Four entries fail because five are needed, while eight entries fall back to n =
                // 5 and the last three are ignored. The field's keys must name at least as many
                // kinds as n can reach.
                if (!ints(entries, n, got)) return fail(where() + why);
                for (std::size_t e = 0; e < got.size(); ++e) out[f.keys[e]] = std::int32_t{got[e]};
                break;
            }
            case LoginParse::owned_lists: {
                auto lists = split_reply(text, reply_sep::slash);
                if (lists.size() < f.groups.size())
                    return fail(where() + "has " + std::to_string(lists.size()) + " lists, needs " +
                                std::to_string(f.groups.size()));
                // Offset of the current list in the field's flat key list. With groups of 3 and 2,
                // the first list fills keys 0 to 2 and the second starts at key 3.
                std::size_t at = 0;
                for (std::size_t g = 0; g < f.groups.size(); ++g) {
                    if (!ints(split_reply(lists[g], reply_sep::comma), f.groups[g], got))
                        return fail(where() + "list " + std::to_string(g + 1) + " " + why);
                    for (std::size_t e = 0; e < got.size(); ++e) out[f.keys[at + e]] = std::int32_t{got[e]};
                    at += f.groups[g];
                }
                // A grade with copies held counts as owned whatever the list said: the first five
                // kinds here, the knife and the pistol by their own count fields later.
                for (std::size_t k = 0; k < keys::kBaseKinds.size(); ++k) {
                    // kBaseKinds and the field's groups are walked with the same index, so the
                    // groups must begin with the base kinds in that same order, and there must be
                    // at least as many groups as base kinds.
                    keys::Kind kind = keys::kBaseKinds[k];
                    for (std::size_t g = 1; g <= f.groups[k]; ++g) {
                        auto grade = static_cast<std::int64_t>(g);
                        // Reads the counts already staged in `out`, so a count field has to stand
                        // before this one in the layout to be seen here. The flag is only ever
                        // raised: a list that says 1 with a count of 0 keeps its 1.
                        if (staged_int(out, keys::cnt(kind, grade).name()) > 0)
                            out[std::string(keys::has(kind, grade).name())] = std::int32_t{1};
                    }
                }
                break;
            }
        }
    }
    // Removes a message left from an earlier call, so a filled `error` goes with a failed parse
    // only.
    if (error) error->clear();
    return out;
}

}  // namespace game
