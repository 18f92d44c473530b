#include "common/data/csv.hpp"

#include <deque>

namespace game::data::csv {

std::optional<ParseError> parse(std::string_view text, const OnRecord& on_record) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<std::string_view> cells;
    std::deque<std::string> unquoted;  // quoted cells without their quotes; stable addresses
    std::size_t i = 0;
    const std::size_t n = text.size();
    int line = 1;
    auto ends_cell = [&](std::size_t at) { return text[at] == ',' || text[at] == '\n' || text[at] == '\r'; };
    while (i < n) {
        const int record_line = line;
        cells.clear();
        unquoted.clear();
        for (;;) {
            if (i < n && text[i] == '"') {
                std::string& cell = unquoted.emplace_back();
                ++i;
                for (;;) {
                    if (i >= n) return ParseError{record_line, "a quoted cell is not closed"};
                    char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            cell += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    cell += c;
                }
                if (i < n && !ends_cell(i)) return ParseError{line, "text after a closing quote"};
                cells.emplace_back(cell);
            } else {
                const std::size_t start = i;
                while (i < n && !ends_cell(i)) {
                    if (text[i] == '"') return ParseError{line, "a quote inside an unquoted cell"};
                    ++i;
                }
                cells.push_back(text.substr(start, i - start));
            }
            if (i >= n) break;
            if (text[i] == ',') {
                ++i;
                continue;
            }
            if (text[i] == '\r') {
                ++i;
                if (i >= n || text[i] != '\n')
                    return ParseError{line, "a carriage return without a line feed"};
            }
            ++i;  // the line feed
            ++line;
            break;
        }
        if (!on_record(record_line, cells)) break;
    }
    return std::nullopt;
}

}  // namespace game::data::csv
