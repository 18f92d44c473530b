#pragma once
// Replies of the game server: the tokens that mean the same in every script, and the one
// splitter. A reply is either one token compared with the whole text or fields split on one
// separator; a field that is missing or not a number reads as nothing, never out of range:
//
//   Reply r(text);                       // split on "."
//   if (r.is_dup()) ...                  // the whole text is "dup"
//   if (r.first_is("ok") && r.has(3))    // "ok.<a>.<b>"
//       if (auto n = r.int_at(1)) ...
//   Reply rank(text, reply_sep::comma_tag);   // "[comma**]"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bigint.hpp"

namespace game {

inline constexpr std::string_view kReplyDup = "dup";                 // account in use on another device
inline constexpr std::string_view kReplyDbFailure = "DB 선택 실패";  // the server could not read its database
inline constexpr std::string_view kReplyBlack = "isblack";           // account blocked (first field)

namespace reply_sep {
inline constexpr std::string_view dot = ".";
inline constexpr std::string_view comma = ",";
inline constexpr std::string_view slash = "/";
inline constexpr std::string_view line = "[line**]";
inline constexpr std::string_view comma_tag = "[comma**]";
inline constexpr std::string_view ticket = "[ticket**]";
}  // namespace reply_sep

// Fields of `text` split on the literal `separator`: n separators give n + 1 fields, so the
// empty text is one empty field. An empty separator gives the whole text as one field.
std::vector<std::string> split_reply(std::string_view text, std::string_view separator);

// A decimal integer with an optional sign; blanks around it are tolerated. Nothing for an empty
// text, anything else, or a value outside the type's range.
std::optional<int> parse_int(std::string_view text);
std::optional<std::int64_t> parse_int64(std::string_view text);
// A decimal big integer, blanks around it tolerated.
std::optional<engine::BigInt> parse_big(std::string_view text);

class Reply {
public:
    explicit Reply(std::string text, std::string_view separator = reply_sep::dot);

    const std::string& text() const { return text_; }
    // The whole text is exactly `token`.
    bool is(std::string_view token) const { return text_ == token; }
    bool is_dup() const { return is(kReplyDup); }
    bool is_db_failure() const { return is(kReplyDbFailure); }
    // The first field is "isblack" (the login: "isblack.<reason>"; the upload: "isblack").
    bool is_black() const { return first_is(kReplyBlack); }
    bool first_is(std::string_view token) const { return fields_.front() == token; }

    std::size_t size() const { return fields_.size(); }
    // At least n fields.
    bool has(std::size_t n) const { return fields_.size() >= n; }
    // Field i, or the empty text past the end.
    const std::string& field(std::size_t i) const;
    const std::string& operator[](std::size_t i) const { return field(i); }
    const std::vector<std::string>& fields() const { return fields_; }

    std::optional<int> int_at(std::size_t i) const;
    std::optional<std::int64_t> int64_at(std::size_t i) const;
    std::optional<engine::BigInt> big_at(std::size_t i) const;
    // Field i split again (a list inside a field: "1,2,3", "a/b").
    std::vector<std::string> split_at(std::size_t i, std::string_view separator) const;

private:
    std::string text_;
    std::vector<std::string> fields_;  // never empty
};

}  // namespace game
