#pragma once
// The common shape of the spreadsheet tables: `sheets`, each a `Sheet` {`name`, `list` of
// `Param` rows}. Readers go straight to sheet s, row r and read a column; row() and find() check
// the indexes so that a reader that runs past the data reads a blank row instead of crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::data {

// The four cell types of the tables.
enum class CellType : unsigned char { f64, f32, i32, text };

constexpr CellType cell_type(const double*) { return CellType::f64; }
constexpr CellType cell_type(const float*) { return CellType::f32; }
constexpr CellType cell_type(const int*) { return CellType::i32; }
constexpr CellType cell_type(const std::string*) { return CellType::text; }

// One column of a row type: its name in the data, its cell type and where its field lies in the
// row. A row type lists its columns once, in data order, so the loader fills every table with
// one routine instead of code made per table and column.
struct Column {
    std::string_view name;
    CellType type;
    std::size_t offset;
};

// A column of the row type `P` (an alias in scope) named after its field.
// clang-format off
#define IDLEFIRE_COLUMN(F) \
    ::game::data::Column{#F, ::game::data::cell_type(static_cast<decltype(P::F)*>(nullptr)), offsetof(P, F)}
// clang-format on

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
