#pragma once
// Requests to the game server: the endpoint table (every script with its query keys in order and
// the digest its "Key" carries), the one escaping rule of query values, and the one builder.
//
// Every request goes through the builder; a caller names the script and gives only its own keys.
// The head values ("gid", "ruby", "Key", "login_code", "nickname", ...) come from the store:
//
//   auto* com = Communicator::Instance();
//   std::string reply = co_await engine::app().http().get(
//       com->request_url(com->fn_chkDunKey, {{"now_sub", sub}, {"now_tab", tab}}));
//
// The functions below read no engine state (Communicator reads the store into a RequestHead), so
// they can be checked alone.
#include <concepts>
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bigint.hpp"

namespace game {

// What a request's "Key" digests (MD5 text of the unescaped values, in this order).
enum class KeyRecipe {
    none,        // no Key (version check, chat refresh)
    standard,    // ruby + gid
    nickname,         // gid + nickname: creation, the new name
    nickname_change,  // gid + nickname, "nickname" being the current stored one
    notice,      // estrRuby (the ruby text) + keynum
    gacha,       // count + keynum
    signed_form  // ruby + gid + r1 + r2, with strSubKey = gid + r1 + r2 (upload, mission reward)
};

struct Endpoint {
    std::string_view field;   // the field of Communicator that holds the script name
    std::string_view script;  // "zelk_garchar_ver4.php"
    KeyRecipe key = KeyRecipe::standard;
    std::vector<std::string_view> keys;  // the query keys in the order they are sent
    bool has_query = true;               // false: the address ends with the script (version check)
    bool sent = true;                    // false: listed, but nothing sends it (the error log)
    bool tagged_nickname = false;        // "nickname" is the stored nickname + " #" + the user tag
    std::string_view form_key = {};      // the one value escaped by the form rule (the chat message)
};

// The text a recipe digests, from the (unescaped) values of the request's keys; the signed form
// digests "ruby" + "strSubKey". Client and server both make the Key through this one rule.
std::string recipe_key(KeyRecipe recipe, const std::function<std::string(std::string_view key)>& value_of);

// The 56 scripts, in the declaration order of Communicator's fields.
const std::vector<Endpoint>& endpoints();
const Endpoint* find_endpoint(std::string_view script);

// Query values: every byte outside A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case hex digits,
// so "#", "&", "=", "+" and "?" travel as data and a blank as %20.
std::string escape_query_value(std::string_view text);
// The chat message's form rule: blank as "+"; control bytes, bytes above 126 and the characters
// @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` as "%" and two lower-case hex digits.
std::string escape_form_value(std::string_view text);

// One query value given by the caller: a text, a number, or a big integer.
struct Arg {
    std::string key;
    std::string value;       // unescaped
    bool unescaped = false;  // sent as built (the upload's and the mission claim's lists)

    Arg() = default;  // no key: an unused slot of Args
    Arg(std::string_view k, std::string_view v) : key(k), value(v) {}
    Arg(std::string_view k, const char* v) : key(k), value(v) {}
    Arg(std::string_view k, const std::string& v) : key(k), value(v) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Arg(std::string_view k, I v) : key(k), value(std::to_string(v)) {}
    Arg(std::string_view k, const engine::BigInt& v) : key(k), value(v.str()) {}

    // A list that goes into the address as it is ("0, 0, 0"; the HTTP client turns blanks into %20).
    static Arg raw(std::string_view k, std::string v) {
        Arg a(k, std::string_view(v));
        a.unescaped = true;
        return a;
    }
};

// A caller's keys written in braces: {{"now_sub", sub}, {"now_tab", tab}}. Fixed slots rather than
// an initializer list, because g++ 12 cannot compile a braced list inside a co_await expression
// ("array used as initializer"), and a request is most often built right there. Longer lists (the
// upload) go as a vector.
struct Args {
    static constexpr std::size_t kSlots = 10;
    std::vector<Arg> list;

    Args(Arg a1 = {}, Arg a2 = {}, Arg a3 = {}, Arg a4 = {}, Arg a5 = {}, Arg a6 = {}, Arg a7 = {},
         Arg a8 = {}, Arg a9 = {}, Arg a10 = {}) {
        for (Arg* a : {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9, &a10})
            if (!a->key.empty()) list.push_back(std::move(*a));
    }
};

// The two random numbers of a signed request; Key and strSubKey are made from them.
struct Signature {
    std::int64_t r1 = 0;
    std::int64_t r2 = 0;
};

// What the builder takes from the store and the scene at the moment a request is built.
struct RequestHead {
    std::string base;  // urlName + urlFolder
    std::string gid;
    std::string ruby;        // the stored ruby text, empty when missing
    std::string login_code;  // empty when missing
    std::string nickname;
    std::string usertag;
    std::string device_id;  // "Key2" of the login
    int keyNum = 0;
};

// Keys the builder fills itself when the endpoint lists them; a caller may still give them.
// "Key" and "strSubKey" are always the builder's.
bool is_head_key(std::string_view key);

struct BuiltRequest {
    std::string url;    // empty when the request could not be built
    std::string error;  // why, for the log (names a key, never a value)
    bool ok() const { return error.empty(); }
};

// Builds the address: base + script + "?" + key=value pairs in the endpoint's order. Fails (and
// builds nothing) on a key the endpoint does not send, a key given twice, a key of the caller's
// left out, a signed form without its signature, or a script that nothing sends.
BuiltRequest build_request(const Endpoint& endpoint, const RequestHead& head, std::span<const Arg> args,
                           const std::optional<Signature>& signature = std::nullopt);

}  // namespace game
