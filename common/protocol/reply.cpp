/*
 * Turns reply text into fields and fields into numbers. The Reply constructor splits once and
 * keeps the result; the typed accessors check the index, then parse the field on demand, so a
 * missing field and a malformed one both come back as nullopt. field() answers with a shared empty
 * string instead.
 */
#include "common/protocol/reply.hpp"

#include <charconv>

namespace game {

namespace {

std::string_view trim_blanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> parse_decimal(std::string_view text) {
    text = trim_blanks(text);
    // from_chars takes "-" but not "+", so the plus is dropped by hand; without the second test
    // "+-1" would read as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-1"
    }
    if (text.empty()) return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // "12a" stops early with no error code, so the end pointer is tested too; 3000000000 as an int
    // fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// field() returns a reference, so its fallback must outlive the call.
const std::string kEmpty;

}  // namespace

std::vector<std::string> split_reply(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(from));
            return out;
        }
        out.emplace_back(text.substr(from, at - from));
        // With "." the text "a..b" gives "a", "", "b"; after a trailing separator from equals the
        // size and the last field is empty.
        from = at + separator.size();
    }
}

std::optional<int> parse_int(std::string_view text) { return parse_decimal<int>(text); }

std::optional<std::int64_t> parse_int64(std::string_view text) { return parse_decimal<std::int64_t>(text); }

std::optional<engine::BigInt> parse_big(std::string_view text) {
    return engine::BigInt::parse(trim_blanks(text));
}

Reply::Reply(std::string text, std::string_view separator)
    : text_(std::move(text)), fields_(split_reply(text_, separator)) {}

const std::string& Reply::field(std::size_t i) const { return i < fields_.size() ? fields_[i] : kEmpty; }

std::optional<int> Reply::int_at(std::size_t i) const {
    return i < fields_.size() ? parse_int(fields_[i]) : std::nullopt;
}

std::optional<std::int64_t> Reply::int64_at(std::size_t i) const {
    return i < fields_.size() ? parse_int64(fields_[i]) : std::nullopt;
}

std::optional<engine::BigInt> Reply::big_at(std::size_t i) const {
    return i < fields_.size() ? parse_big(fields_[i]) : std::nullopt;
}

std::vector<std::string> Reply::split_at(std::size_t i, std::string_view separator) const {
    return split_reply(field(i), separator);
}

}  // namespace game
