#pragma once
// What every script shares: the reply tokens, the Key recipes and the login code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/protocol/reply.hpp"
#include "common/protocol/request.hpp"
#include "server/query.hpp"
#include "server/store.hpp"

namespace server {

// Tokens that mean the same in every script, as the client reads them.
using game::kReplyBlack;
using game::kReplyDbFailure;
using game::kReplyDup;  // the login code is not the account's current one
// A request the server will not serve (bad Key, malformed or oversized query, unknown script).
// The client has no token for it and takes its "anything else" path.
inline constexpr std::string_view kReplyRefused = "refused";

// Which values a request's "Key" digests: the endpoint table's recipe. The Keys hold no secret:
// they only show that the values arrived as sent; the login code is what authenticates.
using KeyRecipe = game::KeyRecipe;

// The Key the recipe expects from the query's (decoded) values.
std::string expected_key(KeyRecipe recipe, const Query& query);
// True when the query's "Key" is the recipe's digest (and, for the signed form, strSubKey starts
// with the gid). Always true for `none`.
bool key_matches(KeyRecipe recipe, const Query& query);

// A fresh login code: 128 bits from the system's cryptographic source, as 32 lower-case hex
// digits (never a "."). Empty text if the source fails, which the caller must refuse.
std::string new_login_code();
// Constant-time comparison, so a code cannot be guessed digit by digit from the timing.
bool same_secret(std::string_view a, std::string_view b);

// A query number of digits only (no sign, no blank, at most ten) within [lo, hi]; nothing
// otherwise.
std::optional<int> whole_number(std::string_view s, int lo, int hi);
// An account's value of `key` as a counter; a missing or broken value counts as 0.
std::int32_t held_int(const Values& held, const std::string& key);

// A game-services account id the server will keep: 1 to 128 bytes of UTF-8, no control characters.
bool valid_gid(std::string_view gid);
// The device id the login sends as "Key2": at most 256 bytes, no control characters.
bool valid_device_id(std::string_view id);

}  // namespace server
