#pragma once
// The login record: the 79 "."-separated fields of the login reply, shared by the server (which
// composes it, for the login and for the duel's opponent) and the game (which checks it whole and
// restores it into the preference store). Each field names the preference keys it carries, in
// entry order; the layout is built from the typed keys of common/keys, each field's keys of the
// type its way of reading stores. Pure code, no engine or server dependency.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/keys/key.hpp"

namespace rules {

inline constexpr std::size_t kLoginFieldCount = 79;

// How a field's text is read.
enum class LoginParse {
    text,          // one key, stored unchanged (nickname, user tag, login code)
    decimal_text,  // one key, stored unchanged, must be a decimal big integer (gold, ruby, mile)
    big,           // one key, a decimal big integer stored as its decimal text
    chat_block,    // one key, a decimal big integer; "1" means the chat is blocked
    int_value,     // one key, a 32-bit integer
    int_list,      // ","-list of 32-bit integers, at least keys.size() entries, extra ignored
    count_list,    // like int_list; each count also sets its "has_" flag when above 0
    open_list,     // ","-list of as many entries as listed: key prefix + k + suffix, k from 1
    equip_list,    // ","-list of 5, 6 or 7 equipped grades - 1 (more are ignored)
    owned_lists,   // 7 "/"-separated ","-lists of ever-owned flags, sizes in `groups`
    slash_ints,    // "/"-list of 32-bit integers, at least keys.size() entries
    unstored,      // a 32-bit integer that the game does not keep (the offline time)
};

struct LoginField {
    std::string_view content;  // what the field holds
    LoginParse parse;
    // The keys the server writes, in entry order; for an open list, its full length.
    std::vector<std::string> keys;
    std::vector<std::size_t> groups;  // owned_lists: entries of each "/"-list
    std::string prefix, suffix;       // open_list: the key of entry k is prefix + k + suffix
    int progress = 0;                 // step k of the "(k/61)" progress text; 0 for none
    bool raise_zero_to_one = false;   // gold-stat levels 8 and 9
    std::optional<keys::Kind> kind = std::nullopt;  // count_list: the kind counted
};

// The 79 fields in reply order.
const std::vector<LoginField>& login_fields();
// Every key the record carries, each once, in field order.
const std::vector<std::string>& login_keys();

// Keys whose values only the server decides; an upload never writes them.
bool is_server_owned_key(std::string_view key);

using LoginValues = std::unordered_map<std::string, std::string>;

// What the title scene's first-run defaults write, for the keys the record carries.
const LoginValues& fresh_install_values();
// The record of a new account: the fresh-install values, and "0" (or the empty text for the
// nickname, user tag and login code) for every other key the record carries.
const LoginValues& first_run_login_values();

// A full account with a distinct, recognisable value in every field, for tests on both sides.
LoginValues login_fixture_values();

// Writes the 79 fields from `values` (one entry per key). Fails, naming the field and the key,
// when a key is missing or a value does not fit its field (a "." or "," inside, a number that
// does not parse), so a broken account never yields a reply that parses differently.
std::optional<std::string> compose_login_record(const LoginValues& values, int offline_time,
                                                std::string* error = nullptr);

// Checks a whole reply against the layout: 79 fields, every fixed list long enough, every
// number well-formed. Empty error text when it fits.
bool check_login_record(std::string_view reply, std::string* error = nullptr);

// One field another record of this layout is read at (the duel opponent's), with the entries read
// of a list field (0: as the login reads it).
struct FieldRead {
    std::size_t field;
    std::size_t entries = 0;
};
// The fields of the duel opponent's record that the duel reads (the server fills no other), with
// at least 70 fields in all.
inline constexpr std::size_t kOpponentRecordFields = 70;
const std::vector<FieldRead>& opponent_record_reads();
// Checks a record of this layout of which only some fields are read: at least `min_fields`
// fields, each read field as the login checks it and holding the entries read.
bool check_record_fields(std::string_view record, std::size_t min_fields, const std::vector<FieldRead>& reads,
                         std::string* error = nullptr);

// Parsing shared by the check and the restore.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
// A 32-bit decimal integer; blanks around it are tolerated.
std::optional<int> parse_int32(std::string_view text);
// An optional sign and one or more decimal digits, nothing else.
bool is_decimal_integer(std::string_view text);

}  // namespace rules
