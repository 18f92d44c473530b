#pragma once
// The common shape of the spreadsheet tables: `sheets`, each a `Sheet` {`name`, `list` of
// `Param` rows}. Readers go straight to sheet s, row r and read a column; row() and find() check
// the indexes so that a reader that runs past the data reads a blank row instead of crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game::data {

// One column of a row type: its name in the data and the field it fills.
template <class P>
struct Column {
    std::string_view name;
    std::variant<double P::*, float P::*, int P::*, std::string P::*> field;
};

// Reports a read outside the data (once per call; the log is off unless switched on).
void log_out_of_range(std::string_view table, std::int64_t sheet, std::int64_t row);

template <class P>
class Table {
public:
    using Param = P;
    struct Sheet {
        std::string name;
        std::vector<P> list;
    };

    explicit Table(std::string_view table_name) : table_name_(table_name) {}

    std::vector<Sheet> sheets;

    std::string_view table_name() const { return table_name_; }

    // Row r of sheet s, or null when either does not exist.
    const P* find(std::int64_t s, std::int64_t r) const {
        if (s < 0 || r < 0 || static_cast<std::size_t>(s) >= sheets.size()) return nullptr;
        const auto& list = sheets[static_cast<std::size_t>(s)].list;
        if (static_cast<std::size_t>(r) >= list.size()) return nullptr;
        return &list[static_cast<std::size_t>(r)];
    }

    // Row r of sheet s. A row outside the data is logged and reads as a fresh row: every number
    // 0 and every text empty.
    const P& row(std::int64_t s, std::int64_t r) const {
        if (const P* p = find(s, r)) return *p;
        log_out_of_range(table_name_, s, r);
        static const P blank{};
        return blank;
    }

    // Row r of sheet 0, the sheet most readers use.
    const P& row(std::int64_t r) const { return row(0, r); }

    std::size_t sheet_count() const { return sheets.size(); }
    // Rows of sheet s; 0 for a sheet that does not exist.
    std::size_t row_count(std::int64_t s = 0) const {
        if (s < 0 || static_cast<std::size_t>(s) >= sheets.size()) return 0;
        return sheets[static_cast<std::size_t>(s)].list.size();
    }

private:
    std::string_view table_name_;
};

}  // namespace game::data
