/*
 * Turns the raw query text into a Query in one pass: parse_query cuts it at "&" and "=",
 * percent_decode decodes both halves, and the key checks run on the decoded text. Bad input gives
 * nullopt, so no half-built Query gets out. Lookups scan the pairs in the order sent.
 */
#include "server/query.hpp"

#include "engine/base/text.hpp"

namespace server {

namespace {
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

const std::string* Query::find(std::string_view key) const {
    for (const auto& [k, v] : pairs_) {
        if (k == key) return &v;
    }
    return nullptr;
}

const std::string& Query::value(std::string_view key) const {
    // Static, so the reference returned for a missing key stays valid after the call.
    static const std::string empty;
    const std::string* v = find(key);
    return v ? *v : empty;
}

std::optional<std::string> percent_decode(std::string_view text, bool plus_is_blank) {
    std::string out;
    out.reserve(text.size());
    // Runs of plain bytes go across whole; only an escape (or a form's "+") is looked at.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = plus_is_blank ? text.find_first_of("%+", i) : text.find('%', i);
        if (at == std::string_view::npos) at = text.size();
        out.append(text.data() + i, at - i);
        i = at;
        if (i == text.size()) break;
        if (text[i] == '+') {
            out.push_back(' ');
            ++i;
            continue;
        }
        // Both digits must lie inside the text: in "%4" the size is 2, and 0 + 2 >= 2 rejects it.
        // "%41" passes and gives 4 * 16 + 1 = 65, an "A".
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = engine::hex_value(text[i + 1]);
        int lo = engine::hex_value(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 3;
    }
    return out;
}

std::optional<Query> parse_query(std::string_view raw, const QueryLimits& limits, std::string* error,
                                 bool plus_is_blank) {
    if (raw.size() > limits.max_length) {
        set_error(error, "query longer than " + std::to_string(limits.max_length) + " bytes");
        return std::nullopt;
    }
    std::vector<Query::Pair> pairs;
    std::size_t start = 0;
    // After a trailing "&" start equals the size: one last empty segment is skipped, start becomes
    // size + 1 and the loop ends.
    while (start <= raw.size()) {
        std::size_t end = raw.find('&', start);
        if (end == std::string_view::npos) end = raw.size();
        std::string_view segment = raw.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        std::size_t eq = segment.find('=');
        if (eq == std::string_view::npos) {
            set_error(error, "a query segment without \"=\"");
            return std::nullopt;
        }
        // Decoded only after the cuts, so "%26" or "%3D" becomes a "&" or "=" inside the text and
        // never splits it. Only the first "=" cuts: "a=b=c" has the value "b=c".
        auto key = percent_decode(segment.substr(0, eq), plus_is_blank);
        auto value = percent_decode(segment.substr(eq + 1), plus_is_blank);
        if (!key || !value) {
            set_error(error, "a bad percent escape");
            return std::nullopt;
        }
        if (key->empty()) {
            set_error(error, "an empty query key");
            return std::nullopt;
        }
        // Compared decoded, so "a=1&%61=2" names "a" twice and is refused.
        for (const auto& p : pairs) {
            if (p.first == *key) {
                set_error(error, "a query key given twice");
                return std::nullopt;
            }
        }
        if (pairs.size() >= limits.max_pairs) {
            set_error(error, "more than " + std::to_string(limits.max_pairs) + " query keys");
            return std::nullopt;
        }
        pairs.emplace_back(std::move(*key), std::move(*value));
    }
    return Query(std::move(pairs));
}

}  // namespace server
