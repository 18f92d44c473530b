#pragma once
// A strict CSV reader for the table files: comma-separated cells, a cell in double quotes may
// hold commas, quotes (doubled) and line breaks; records end with "\n" or "\r\n". A UTF-8 byte
// order mark at the start is skipped. Used by the table loader only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::data::csv {

struct ParseError {
    int line = 0;
    std::string message;
};

// Called once per record with the line where it starts (1-based) and its cells; the views are
// valid during the call only. Returning false stops the parse (no error).
using OnRecord = std::function<bool(int line, const std::vector<std::string_view>& cells)>;

// Splits a whole file. A last record without its line break is accepted; an empty last line is
// not a record. A quote inside an unquoted cell, text after a closing quote, a carriage return
// without a line feed or an unclosed quote is an error.
std::optional<ParseError> parse(std::string_view text, const OnRecord& on_record);

}  // namespace game::data::csv
