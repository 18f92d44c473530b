/*
 * Keeps the table of server scripts and turns one entry plus the caller's values into a finished
 * address. make_table fills the table once; build_request then works in a fixed order: it places
 * the caller's values into the endpoint's key slots, fills the remaining slots from the
 * RequestHead, makes strSubKey and Key from those unescaped values, and last writes the pairs with
 * the escape each one needs. The digest has to follow the filling, because it covers the values
 * being sent. A failure comes back as an error text with an empty address.
 */
#include "common/protocol/request.hpp"

#include <algorithm>
#include <cstring>

#include "engine/base/md5.hpp"

namespace game {

namespace {

using K = KeyRecipe;

// clang-format off
// The upload of the user state: 40 keys.
const std::vector<std::string_view> kUploadKeys = {
    "gid", "ruby", "Key", "item_helmet", "item_jjokki", "item_gun", "item_hand", "item_foot", "item_knife",
    "item_small_gun", "item_equip", "item_has", "item_enhence", "gold", "step", "item_collection",
    "ruby_achievement", "achievement", "version", "guide", "guide_amount", "guide_ruby", "kills", "black",
    "black_code", "login_code", "item_order", "total_kills", "total_boss_kills", "total_dunclear",
    "total_worldclear", "total_kills_mis_now", "total_boss_kills_mis_now", "total_dunclear_mis_now",
    "total_worldclear_mis_now", "item_enhence2", "strR1", "strR2", "item_order4", "strSubKey",
};

// The mission reward claim, signed like the upload: 27 keys.
const std::vector<std::string_view> kMissionKeys = {
    "gid", "ruby", "Key", "item_enhence", "gold", "step", "ruby_achievement", "achievement", "achievement2",
    "kills", "black", "black_code", "login_code", "idx", "mis_tab", "total_kills", "total_boss_kills",
    "total_dunclear", "total_worldclear", "total_kills_mis_now", "total_boss_kills_mis_now",
    "total_dunclear_mis_now", "total_worldclear_mis_now", "item_enhence2", "strR1", "strR2", "strSubKey",
};

// Shared by fn_chk_jr_item and fn_jr_make_item, so a change here alters the query of both scripts.
const std::vector<std::string_view> kJrKeys = {
    "gid", "ruby", "Key", "login_code", "enhence_num", "nickname", "jrStep", "jrStep_helmet", "jrStep_knife",
    "jrStep_small_gun",
};
// clang-format on

// The standard head followed by `rest`.
std::vector<std::string_view> std_head(std::initializer_list<std::string_view> rest) {
    std::vector<std::string_view> keys = {"gid", "ruby", "Key"};
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

// Sets the four fields that differ from entry to entry; the flags and form_key keep the defaults
// of Endpoint, and the exceptions are set on the result afterwards.
Endpoint ep(std::string_view field, std::string_view script, KeyRecipe key,
            std::vector<std::string_view> keys) {
    Endpoint e;
    e.field = field;
    e.script = script;
    e.key = key;
    e.keys = std::move(keys);
    return e;
}

// Takes and returns the endpoint by value so that it can wrap ep() inside a push_back.
Endpoint tagged(Endpoint e) {
    e.tagged_nickname = true;
    return e;
}

// The order of a key list is the order of the query, while the digest picks its values by name.
// Moving a key therefore changes the address but not the Key.
std::vector<Endpoint> make_table() {
    std::vector<Endpoint> t;
    // "count" and "keynum" must both stay in this list: the gacha recipe reads them from the
    // slots, and a key not listed would enter the digest as empty text.
    t.push_back(ep("fn_garchar", "zelk_garchar_ver4.php", K::gacha,
                   {"count", "tab", "keynum", "Key", "ruby", "gid", "login_code", "supply_cnt", "nickname"}));
    // The builder fills all three keys itself: estrRuby takes the same ruby text as "ruby" does
    // elsewhere.
    t.push_back(ep("fn_notice", "zelk_notice.php", K::notice, {"keynum", "estrRuby", "Key"}));
    // Needs nothing from the caller, since Key2 is filled with the device id.
    t.push_back(ep("fn_login", "zelk_login_ver30_v8.php", K::standard, std_head({"Key2"})));
    t.push_back(ep("fn_item_update", "zelk_item_update_ver_s5.php", K::signed_form, kUploadKeys));
    t.push_back(ep("fn_nickname_chk", "zelk_nickname.php", K::nickname, {"Key", "gid", "nickname"}));
    // The five scripts of purchases and chat send the login code last, so the server can check
    // the session.
    t.push_back(tagged(ep("fn_ruby_controler", "add_ruby4.php", K::standard,
                          {"gid", "ruby", "add_ruby", "add_mile", "product", "price", "gpa", "Key",
                           "nickname", "login_code"})));
    t.push_back(tagged(ep("fn_inapp_item", "buy_inapp_item_ver4.php", K::standard,
                          {"gid", "ruby", "add_ruby", "add_mile", "product", "price", "gpa", "package_num",
                           "Key", "nickname", "login_code"})));
    t.push_back(tagged(ep("fn_use_mile", "use_mile_v2.php", K::standard,
                          {"gid", "ruby", "add_mile", "Key", "nickname", "login_code"})));
    {
        // With has_query off the builder returns base and script alone, without a "?".
        Endpoint v = ep("fn_version", "chk_version.php", K::none, {});
        v.has_query = false;
        t.push_back(std::move(v));
    }
    t.push_back(ep("fn_rank", "zelk_rank2.php", K::standard, std_head({})));
    {
        // Only the message gets the form escape, where a blank becomes "+"; the nickname and other
        // values of the same query use the ordinary one.
        Endpoint chat = ep(
            "fn_ist_chat", "zelk_insert_chatting2.php", K::standard,
            std_head({"message", "rank", "grade", "nickname", "chatting_black", "dev", "tab", "login_code"}));
        chat.form_key = "message";
        t.push_back(std::move(chat));
    }
    // Has a query but no Key, so the none recipe's empty text is never written.
    t.push_back(ep("fn_ist_chat_refresh", "zelk_chatting_refreshChk.php", K::none, {"gid"}));
    t.push_back(
        ep("fn_chat_ctrol", "zelk_chatting_control2.php", K::standard, std_head({"chatLine", "tab"})));
    t.push_back(ep("fn_att_chk", "zelk_attend_chk.php", K::standard, std_head({"nickname", "login_code"})));
    t.push_back(
        ep("fn_att_chk2", "zelk_attend_chk2_v3.php", K::standard, std_head({"nickname", "login_code"})));
    t.push_back(ep("fn_my_rank", "zelk_my_rank.php", K::standard, std_head({})));
    t.push_back(ep("fn_post", "zelk_post.php", K::standard, std_head({"nickname"})));
    t.push_back(
        ep("fn_getPost", "zelk_get_postItem3.php", K::standard, std_head({"nickname", "num", "login_code"})));
    // Spelled "nickName" here; the builder fills both spellings from the same stored nickname.
    t.push_back(ep("fn_useCoupon", "use_coupon.php", K::standard,
                   {"ruby", "Key", "gid", "nickName", "coupon", "login_code"}));
    t.push_back(ep("fn_chkDunKey", "zelk_dungeon_key.php", K::standard,
                   std_head({"login_code", "now_sub", "now_tab"})));
    t.push_back(ep("fn_chkDunResult", "zelk_dungeon_result_ver7.php", K::standard,
                   std_head({"login_code", "dun_num", "now_sub", "now_tab", "nickname"})));
    t.push_back(ep("fn_world_rank", "zelk_world_rank.php", K::standard, std_head({})));
    t.push_back(ep("fn_chkWorldCnt", "zelk_world_boss_count.php", K::standard,
                   std_head({"login_code", "free", "nickname"})));
    t.push_back(ep("fn_setWorldrst", "zelk_world_boss_result_v2_2.php", K::standard,
                   std_head({"login_code", "world_boss_point", "nickname"})));
    t.push_back(ep("fn_rullet_result", "rullet_result_ver5.php", K::standard,
                   std_head({"login_code", "nickname", "rullet_count", "version"})));
    t.push_back(ep("fn_feild_drop", "get_field_drop_ver3.php", K::standard,
                   std_head({"login_code", "nickname", "feild_drop_idx", "dp"})));
    t.push_back(ep("fn_pvp_rank", "get_pvp_rank.php", K::standard, std_head({"login_code", "nickname"})));
    t.push_back(ep("fn_rullet_time_chk", "rullet_time_chk.php", K::standard,
                   std_head({"login_code", "nickname", "status"})));
    t.push_back(
        ep("fn_reullet_ad", "rullet_ad_result.php", K::standard, std_head({"login_code", "nickname"})));
    t.push_back(ep("fn_buy_dunticket", "buy_dun_ticket_ver6.php", K::standard,
                   std_head({"login_code", "now_tab", "nickname"})));
    t.push_back(ep("fn_chk_package_date", "buy_pack_dateChk_ver3_3.php", K::standard,
                   std_head({"login_code", "nickname"})));
    // Written out in full because Key stands ninth here, whereas std_head would put it third.
    t.push_back(ep("fn_buy_period_package", "buy_pack_period_ver9.php", K::standard,
                   {"gid", "ruby", "add_ruby", "add_dun_ticket", "add_rullet_ticket", "product", "price",
                    "gpa", "Key", "nickname", "pack_num", "login_code"}));
    t.push_back(ep("fn_dungeon_free_pass", "zelk_dungeon_free_pass_ver9.php", K::standard,
                   std_head({"login_code", "now_sub", "now_tab", "nickname", "pass_count"})));
    t.push_back(ep("fn_chk_ability", "zelk_chk_ability_ver7.php", K::standard,
                   std_head({"login_code", "enhence_num"})));
    t.push_back(ep("fn_buy_gar_item", "zelk_buy_gar_item_v3.php", K::standard,
                   std_head({"login_code", "now_sub", "now_tab", "nickname", "price"})));
    t.push_back(ep("fn_chk_enhence_stone", "zelk_chk_en_stone7.php", K::standard,
                   std_head({"login_code", "enhence_num", "nickname"})));
    t.push_back(ep("fn_chk_jr_item", "zelk_chk_jr_item_v10.php", K::standard, kJrKeys));
    t.push_back(ep("fn_jr_make_item", "zelk_jr_make_v9.php", K::standard, kJrKeys));
    t.push_back(ep("fn_chkWorld_getCnt", "zelk_world_boss_get_cnt.php", K::standard,
                   std_head({"login_code", "nickname"})));
    // Shares the signed recipe with the upload, so build_request refuses it without a Signature.
    t.push_back(ep("fn_getMission", "zelk_get_mission3_s2.php", K::signed_form, kMissionKeys));
    {
        // Listed so that endpoints() covers the script; build_request rejects it before looking at
        // any argument.
        Endpoint log = ep("fn_errorLog", "zelk_error_log.php", K::none, {});
        log.sent = false;
        t.push_back(std::move(log));
    }
    t.push_back(ep("fn_chkTopstage", "top_stage_chk.php", K::standard,
                   std_head({"login_code", "nickname", "justchk"})));
    t.push_back(ep("fn_result_top", "zelk_top_result8.php", K::standard,
                   std_head({"login_code", "rwd_kind", "rwd_cnt", "nickname", "now_stg"})));
    t.push_back(
        ep("fn_off_line_rwd", "get_offline_rwd_v2.php", K::standard, std_head({"get_gold", "login_code"})));
    t.push_back(ep("fn_chk_week_dungeon", "week_dungeon_chk2.php", K::standard,
                   std_head({"login_code", "nickname"})));
    t.push_back(ep("fn_start_week_dungeon", "start_week_dungeon.php", K::standard,
                   std_head({"login_code", "nickname"})));
    t.push_back(ep("fn_result_week_dungeon", "zelk_week_dun_result.php", K::standard,
                   std_head({"login_code", "nickname"})));
    // "message" is not this endpoint's form_key, so its blanks go as %20, unlike those of the
    // chat. "usr_nickname" is no head key and has to come from the caller, while "nickname" is
    // filled in.
    t.push_back(ep("fn_send_police", "zelk_send_police.php", K::standard,
                   std_head({"login_code", "message", "nickname", "usr_nickname", "str_dev"})));
    t.push_back(ep("fn_chk_level", "zelk_chk_level.php", K::standard, std_head({"login_code", "nickname"})));
    t.push_back(
        ep("fn_zelk_level_up", "zelk_level_up_ver11.php", K::standard, std_head({"login_code", "nickname"})));
    t.push_back(
        ep("fn_chk_pvp_ticket", "chk_pvp_ticket2.php", K::standard, std_head({"login_code", "nickname"})));
    t.push_back(ep("fn_chk_pvp_result", "chk_pvp_result.php", K::standard,
                   std_head({"login_code", "nickname", "enemy_damage", "my_damage", "usr_nickname"})));
    // The tag changes the nickname that is sent but not the Key, which digests ruby and gid.
    t.push_back(tagged(ep("fn_chk_nick_buy", "chk_nick_buy.php", K::standard, std_head({"nickname"}))));
    // "chg_nickname" comes from the caller and stays out of the digest, which covers gid and
    // "nickname" as filled from the head.
    t.push_back(ep("fn_nickname_chg", "zelk_nickname_chg.php", K::nickname_change,
                   {"Key", "gid", "chg_nickname", "nickname"}));
    t.push_back(ep("fn_jr_enhence", "zelk_jr_enhence.php", K::standard,
                   std_head({"login_code", "enhence_num", "nickname"})));
    t.push_back(ep("fn_jrpoint_make", "zelk_jrpoint_make_ver2.php", K::standard,
                   std_head({"login_code", "nickname", "idx"})));
    return t;
}

// Takes an unsigned char and compares plain ranges, so bytes of UTF-8 text above 127 fail every
// test and get escaped, whatever the locale.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The caller's digit string decides the case: byte 0xEA becomes "%EA" in a query value and "%ea"
// in a form value. c must be unsigned, or the shift could give a negative index.
void append_hex(std::string& out, unsigned char c, const char* digits) {
    out.push_back('%');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

// What may travel unescaped: numbers joined by ",", ", ", "." or ". ".
bool list_text(std::string_view v) {
    // An empty text passes, because all_of holds for an empty range. A "+" or a letter does not,
    // so "1e5" is refused.
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == ',' || c == '.' || c == ' ';
    });
}

// The query escape of `text` added to `out`: runs of unreserved bytes go in whole.
void append_query_value(std::string& out, std::string_view text) {
    // run marks the first byte not yet copied. For "a b" the blank at 1 copies "a", adds "%20" and
    // moves run to 2; the append after the loop then brings the "b".
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (unreserved(c)) continue;
        out.append(text.substr(run, i - run));
        append_hex(out, c, "0123456789ABCDEF");
        run = i + 1;
    }
    out.append(text.substr(run));
}

}  // namespace

const std::vector<Endpoint>& endpoints() {
    // Built on the first call and not changed afterwards, so the pointers from find_endpoint stay
    // valid for the rest of the program. The string views in it point to literals, which live as
    // long.
    static const std::vector<Endpoint> table = make_table();
    return table;
}

// The name must match exactly, version suffix included; an unknown script gives nullptr, which the
// caller has to test before building.
const Endpoint* find_endpoint(std::string_view script) {
    for (const Endpoint& e : endpoints())
        if (e.script == script) return &e;
    return nullptr;
}

std::string escape_query_value(std::string_view text) {
    std::string out;
    // A lower bound only, as each escaped byte grows to three.
    out.reserve(text.size());
    append_query_value(out, text);
    return out;
}

std::string escape_form_value(std::string_view text) {
    static constexpr char kSpecial[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The range tests need the unsigned value, since a plain char may be negative for bytes
        // above 127. They also catch a zero byte before strchr, which would otherwise match the
        // terminator of kSpecial.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            out.push_back('+');
        else if (c < 32 || c > 126 || std::strchr(kSpecial, ch) != nullptr)
            append_hex(out, c, "0123456789abcdef");
        else
            out.push_back(ch);
    }
    return out;
}

// Names the same ten keys that build_request fills or makes. The builder does not call this
// function but has its own chain of tests, so a new head key must be added in both places.
bool is_head_key(std::string_view key) {
    static constexpr std::string_view kHead[] = {"gid",      "ruby",   "Key",      "login_code", "nickname",
                                                 "nickName", "keynum", "estrRuby", "Key2",       "strSubKey"};
    return std::find(std::begin(kHead), std::end(kHead), key) != std::end(kHead);
}

// The values are joined without a separator: ruby "12" and gid "34" digest the text "1234".
// value_of must hand over unescaped values, or the two sides would digest different texts.
std::string recipe_key(KeyRecipe recipe, const std::function<std::string(std::string_view key)>& value_of) {
    switch (recipe) {
        case KeyRecipe::none:
            return {};
        case KeyRecipe::standard:
            return engine::md5_hex(value_of("ruby") + value_of("gid"));
        case KeyRecipe::nickname:
        case KeyRecipe::nickname_change:
            return engine::md5_hex(value_of("gid") + value_of("nickname"));
        case KeyRecipe::notice:
            return engine::md5_hex(value_of("estrRuby") + value_of("keynum"));
        case KeyRecipe::gacha:
            return engine::md5_hex(value_of("count") + value_of("keynum"));
        // strSubKey already holds gid, r1 and r2, so this digests ruby + gid + r1 + r2.
        case KeyRecipe::signed_form:
            return engine::md5_hex(value_of("ruby") + value_of("strSubKey"));
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new recipe is not handled.
    return {};
}

BuiltRequest build_request(const Endpoint& endpoint, const RequestHead& head, std::span<const Arg> args,
                           const std::optional<Signature>& signature) {
    // Puts the script name before the reason and leaves the address empty. Messages name keys but
    // not values, so they can go into a log.
    auto fail = [&](std::string why) { return BuiltRequest{{}, std::string(endpoint.script) + ": " + why}; };
    if (!endpoint.sent) return fail("not a request the game sends");
    if (endpoint.script.empty()) return fail("no script");
    if (endpoint.key == KeyRecipe::signed_form && !signature)
        return fail("a signed request needs its signature");

    // The unescaped value of every key of the endpoint, in its order; the caller's first.
    struct Value {
        // A view, not a copy: it points into args, head or the locals keynum and tagged, all of
        // which must stay alive and unchanged until the address is written.
        std::string_view text;
        bool given = false;  // by the caller
        bool raw = false;    // sent as built
    };
    const std::size_t n = endpoint.keys.size();
    std::vector<Value> values(n);
    // Callers mostly give their keys in the table's order, so each search starts after the key
    // found last.
    std::size_t from = 0;
    // The search wraps around: with five keys and from at 3 it tries 3, 4, 0, 1, 2. After a match
    // on the last key from equals n, which the modulo brings back to 0. An endpoint without keys
    // skips the inner loop, so there is no division by zero and the argument is refused as
    // unknown.
    for (const Arg& a : args) {
        // Both are derived from the other values, so one given by the caller could disagree with
        // what is sent.
        if (a.key == "Key" || a.key == "strSubKey") return fail("\"" + a.key + "\" is made by the builder");
        std::size_t at = n;
        for (std::size_t step = 0; step < n; ++step) {
            const std::size_t i = (from + step) % n;
            if (endpoint.keys[i] == a.key) {
                at = i;
                break;
            }
        }
        if (at == n) return fail("\"" + a.key + "\" is not a key of this script");
        if (values[at].given) return fail("\"" + a.key + "\" given twice");
        // An unescaped value is copied into the address as it is, so a "&" or "#" in it would end
        // the value early; the list characters cannot do that.
        if (a.unescaped && !list_text(a.value)) return fail("\"" + a.key + "\" is not a list of numbers");
        values[at] = Value{a.value, true, a.unescaped};
        from = at + 1;
    }

    // Declared out here rather than inside the loop because values keeps views of both strings.
    const std::string keynum = std::to_string(head.keyNum);
    std::string tagged;
    if (endpoint.tagged_nickname) tagged = head.nickname + " #" + head.usertag;
    const std::string_view nickname = endpoint.tagged_nickname ? std::string_view(tagged) : head.nickname;

    // An estimate for the reserve below, not a limit. Each key counts its name, two characters for
    // "?" or "&" and "=", and its value: "?gid=77" is 3 + 2 + 2 = 7.
    std::size_t length = head.base.size() + endpoint.script.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view key = endpoint.keys[i];
        Value& v = values[i];
        length += key.size() + 2 + v.text.size();
        // A head key given by the caller keeps that value. Key and strSubKey stay empty here,
        // because they can only be made once every other slot is filled.
        if (v.given || key == "Key" || key == "strSubKey") continue;
        // An empty head value still counts as filled, so a missing login code is sent as
        // "login_code=". Only a key that matches none of these names, such as "now_sub", fails as
        // not given.
        if (key == "gid")
            v.text = head.gid;
        else if (key == "ruby" || key == "estrRuby")
            v.text = head.ruby;
        else if (key == "login_code")
            v.text = head.login_code;
        else if (key == "nickname" || key == "nickName")
            v.text = nickname;
        else if (key == "keynum")
            v.text = keynum;
        else if (key == "Key2")
            v.text = head.device_id;
        else
            return fail("\"" + std::string(key) + "\" was not given");
        length += v.text.size();
    }
    // Reads the filled slots, so a value the caller gave in place of the head's also enters the
    // digest. A key the endpoint does not list reads as empty.
    auto value_of = [&](std::string_view key) -> std::string_view {
        for (std::size_t i = 0; i < n; ++i)
            if (endpoint.keys[i] == key) return values[i].text;
        return {};
    };

    std::string sub_key;
    // For gid "7", r1 12 and r2 34 this makes "71234". The signed form has been checked for its
    // signature above, so it does not get here with an empty sub_key.
    if (signature) {
        sub_key = value_of("gid");
        sub_key += std::to_string(signature->r1);
        sub_key += std::to_string(signature->r2);
    }
    // The slot of strSubKey is still empty, so the recipe's request for it is answered from
    // sub_key; other names come from the slots.
    const std::string key_text = recipe_key(endpoint.key, [&](std::string_view key) {
        return std::string(key == "strSubKey" ? std::string_view(sub_key) : value_of(key));
    });

    std::string url;
    // Escapes may still add to it; numbers, lists and hex digits need none.
    url.reserve(length + key_text.size() + sub_key.size());
    // Nothing is put between the two, so the base has to bring its own closing slash.
    url += head.base;
    url += endpoint.script;
    if (!endpoint.has_query) return BuiltRequest{std::move(url), {}};
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view key = endpoint.keys[i];
        url += i == 0 ? '?' : '&';
        url += key;
        url += '=';
        // The order of these tests matters: Key and strSubKey have empty slots and must be caught
        // before the branches that read values. A raw value is written unescaped even if it
        // belongs to the form_key. Escaping happens only here, after the digest was taken from the
        // plain text.
        if (key == "Key")
            url += key_text;  // 32 hex digits, sent as computed
        else if (key == "strSubKey")
            append_query_value(url, sub_key);
        else if (values[i].raw)
            url += values[i].text;
        else if (key == endpoint.form_key)
            url += escape_form_value(values[i].text);
        else
            append_query_value(url, values[i].text);
    }
    // The empty error is what ok() tests for.
    return BuiltRequest{std::move(url), {}};
}

}  // namespace game
