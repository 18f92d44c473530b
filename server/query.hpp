#pragma once
// The query of a script request: ordered key/value pairs, percent-decoded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class Query {
public:
    using Pair = std::pair<std::string, std::string>;

    Query() = default;
    explicit Query(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    const std::vector<Pair>& pairs() const { return pairs_; }
    bool has(std::string_view key) const { return find(key) != nullptr; }
    const std::string* find(std::string_view key) const;
    // The value, or the empty text when the key is missing.
    const std::string& value(std::string_view key) const;

private:
    std::vector<Pair> pairs_;
};

struct QueryLimits {
    std::size_t max_length = 8192;  // the upload's address runs to about 3 KB
    std::size_t max_pairs = 64;     // the upload sends 40 keys
};

// Parses the raw text after "?". Each "%" must be followed by two hexadecimal digits; "+" stays a
// "+" (the client escapes a blank as "%20"), unless `plus_is_blank` (the chat message's form rule).
// Empty segments ("a=1&&b=2", a trailing "&") are skipped; a segment without "=", an empty key
// or a key given twice makes the query malformed, so no script ever has to guess.
std::optional<Query> parse_query(std::string_view raw, const QueryLimits& limits = {},
                                 std::string* error = nullptr, bool plus_is_blank = false);

// Percent-decoding of one key or value; nullopt on a bad escape.
std::optional<std::string> percent_decode(std::string_view text, bool plus_is_blank = false);

}  // namespace server
