/*
 * Walks the text once with a single pointer and hands over one record at a time. Cells are views
 * into the input, except quoted cells with doubled quotes, which are rebuilt in a side buffer.
 * Both buffers are cleared when the next record starts, so a callback must copy what it wants to
 * keep. The line counter also moves inside quoted cells, which keeps later record and error
 * positions right. A callback that returns false ends the walk with the same empty result as
 * success, so the caller has to remember its own failure.
 */
#include "common/data/csv.hpp"

#include <deque>

namespace game::data::csv {

std::optional<ParseError> parse(std::string_view text, const OnRecord& on_record) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<std::string_view> cells;
    // Quoted cells with doubled quotes, unescaped; stable addresses. A quoted cell without one is
    // a view into the text like any other, so a record allocates nothing once the buffers grew.
    std::deque<std::string> unescaped;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    int line = 1;
    auto ends_cell = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    while (p < end) {
        const int record_line = line;
        cells.clear();
        unescaped.clear();
        for (;;) {
            if (p < end && *p == '"') {
                const char* const start = ++p;
                bool doubled = false;
                for (;;) {
                    // Reports the line where the record began, because `line` has by now run on to
                    // the end of the text.
                    if (p >= end) return ParseError{record_line, "a quoted cell is not closed"};
                    const char c = *p++;
                    if (c == '"') {
                        if (p < end && *p == '"') {
                            doubled = true;
                            ++p;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                }
                // `p` stands just past the closing quote, hence the minus one.
                const std::string_view raw(start, static_cast<std::size_t>(p - 1 - start));
                if (p < end && !ends_cell(*p)) return ParseError{line, "text after a closing quote"};
                if (!doubled) {
                    cells.push_back(raw);
                } else {
                    std::string& cell = unescaped.emplace_back();
                    cell.reserve(raw.size());
                    for (std::size_t k = 0; k < raw.size(); ++k) {
                        cell += raw[k];
                        // Quotes inside `raw` come in pairs, so copying one and skipping its
                        // neighbour turns a""b into a"b.
                        if (raw[k] == '"') ++k;  // the second of a doubled quote
                    }
                    cells.emplace_back(cell);
                }
            } else {
                const char* const start = p;
                while (p < end && !ends_cell(*p)) {
                    if (*p == '"') return ParseError{line, "a quote inside an unquoted cell"};
                    ++p;
                }
                cells.emplace_back(start, static_cast<std::size_t>(p - start));
            }
            // Tested after a cell is stored, so a text ending in "a," yields two cells, the second
            // one empty.
            if (p >= end) break;
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == '\r') {
                ++p;
                if (p >= end || *p != '\n') return ParseError{line, "a carriage return without a line feed"};
            }
            ++p;  // the line feed
            ++line;
            break;
        }
        if (!on_record(record_line, cells)) break;
    }
    return std::nullopt;
}

}  // namespace game::data::csv
