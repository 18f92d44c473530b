/*
 * Fills the game's tables from folders of CSV sheets, or from a binary cache when its stamp still
 * matches the sources. A load runs table by table: load_into supplies typed storage behind a
 * RowSink, and load_table finds the sheet files, checks headers, cells and row rules, then the
 * minimum row counts. Results are built aside and moved into place when complete, so a failed load
 * leaves the previous data standing. The shared Tables object and two flags record what is
 * installed. They are not locked, so an install must not overlap with readers on other threads.
 */
#include "common/data/loader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <span>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/log.hpp"
#include "common/data/csv.hpp"

namespace fs = std::filesystem;

namespace game::data {

// Takes signed 64-bit numbers, so a negative index appears in the log as it was asked for.
void log_out_of_range(std::string_view table, std::int64_t sheet, std::int64_t row) {
    engine::log("table " + std::string(table) + ": sheet " + std::to_string(sheet) + " row " +
                std::to_string(row) + " is outside the data");
}

std::string LoadError::text() const {
    std::string s = "table \"" + table + "\"";
    if (sheet >= 0) s += ", sheet " + std::to_string(sheet) + " \"" + sheet_name + "\"";
    if (row >= 0) s += ", row " + std::to_string(row);
    if (line > 0) s += (row >= 0 ? " (line " : ", line ") + std::to_string(line) + (row >= 0 ? ")" : "");
    if (!column.empty()) s += ", column \"" + column + "\"";
    return s + ": " + message;
}

namespace {

// ------------------------------------------------------------------ the rows the game indexes

// Rows needed on each sheet, sheet 0 first; a table needs at least as many sheets.
struct Minimum {
    std::vector<std::size_t> rows;
};

constexpr std::size_t kStages = 38;
constexpr std::size_t kSubStages = 50;
// 38 stages of 50 sub-stages make 1900 steps.
constexpr std::size_t kSteps = kStages * kSubStages;
// The gold stat list reads row level - 1 up to the highest of its caps (stat 1, 35,000).
constexpr std::size_t kGoldStatRows = 35000;
// A level mission's step rises by one per five levels; at the cap its step reads row cap / 5.
constexpr std::size_t kMissionRows = kGoldStatRows / 5 + 1;
// The tower's cap is 600 floors and its lobby reads the row of the floor counter, cap included.
constexpr std::size_t kTowerRows = 601;
// The damage model's growth-level bands reach level 80.
constexpr std::size_t kGrowthLevels = 80;

// A count of 0 still demands that the sheet exists: hoonjang needs three sheets, but rows only on
// the first. The round brackets in vector(9, 10) matter, as they give nine sheets of 10 rows,
// where braces would give two sheets of 9 and 10. A table that is not listed gets an empty Minimum
// and so has no lower bound.
Minimum minimum(std::string_view table) {
    static const std::map<std::string_view, Minimum> table_minimum = {
        {"stage_info", {{kStages}}},
        {"collection_table", {std::vector<std::size_t>(9, 10)}},
        {"enhence", {{kGoldStatRows}}},
        {"exl_attend_rwd", {{28, 28}}},
        {"exl_guide_quest", {{13}}},
        {"exl_jjambab_lv", {{1}}},
        {"exl_level", {{kGrowthLevels}}},
        {"exl_package", {{21}}},
        {"exl_rwd_ruby", {{kMissionRows}}},
        {"exl_stage_drop_info", {std::vector<std::size_t>(kStages, kSubStages)}},
        {"hoonjang", {{20, 0, 0}}},  // the medals; the reward pieces and bullets set no count
        {"item_collect", {{48, 38, 38}}},
        {"item_lv3", {{1}}},
        {"item_supply", {{10, 9}}},
        {"item_table", {{30}}},
        {"item_table_edit", {{48}}},
        {"monster_hp", {{kSteps}}},
        {"Entity_drop_item", {{kSteps}}},
        {"Entity_exl_grade_mark", {{20}}},
        {"Entity_top_data", {{kTowerRows}}},
    };
    auto it = table_minimum.find(table);
    return it == table_minimum.end() ? Minimum{} : it->second;
}

// ------------------------------------------------------------------ value rules

// A problem with one cell of a row: its column and what is wrong.
struct Problem {
    std::string column;
    std::string message;
};
using MaybeProblem = std::optional<Problem>;

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// messages show 0.1 and not a long tail of digits.
std::string show(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The finiteness test is needed because infinity equals its own truncation.
bool whole(double v) { return std::isfinite(v) && v == std::trunc(v); }

MaybeProblem need_whole(const char* column, double v) {
    if (!whole(v)) return Problem{column, show(v) + " is not a whole number"};
    return std::nullopt;
}

MaybeProblem need_int32(const char* column, double v) {
    // Both bounds are exact as doubles, so the comparison does not round at the edges.
    if (!whole(v) || v < -2147483648.0 || v > 2147483647.0)
        return Problem{column, show(v) + " is not a whole number within the 32-bit range"};
    return std::nullopt;
}

MaybeProblem need_range(const char* column, double v, double lo, double hi) {
    if (!whole(v) || v < lo || v > hi)
        return Problem{column, show(v) + " is not a whole number from " + show(lo) + " to " + show(hi)};
    return std::nullopt;
}

// The multiplier columns are tenths: ten times the cell must be a whole number.
MaybeProblem need_tenths(const char* column, double v) {
    double x = v * 10.0;
    // The tolerance lets binary rounding through: 1.1 held in single precision gives about
    // 11.0000002, well within 0.000011 of 11. A cell of 1.25 gives 12.5 and is refused. For small
    // values the tolerance stays at 0.000001.
    if (!std::isfinite(x) || std::fabs(x - std::round(x)) > 1e-6 * std::max(1.0, std::fabs(x)))
        return Problem{column, show(v) + " has more than one decimal place"};
    return std::nullopt;
}

// The first problem of a row's checks, in column order.
MaybeProblem first(std::initializer_list<MaybeProblem> checks) {
    for (const auto& c : checks)
        if (c) return c;
    return std::nullopt;
}

// The checks of one row beyond its cell types: the row as its table's row type, its sheet and
// its row number.
using RowCheck = MaybeProblem (*)(const void* row, int sheet, int row_number);

MaybeProblem check_collection_table(const void* r, int, int) {
    const auto& p = *static_cast<const row::collection_table*>(r);
    static const char* kinds[] = {"helmet", "jjokki", "gun", "hand", "foot"};
    bool known = false;
    for (const char* k : kinds) known = known || p.kind == k;
    if (!known) return Problem{"kind", "\"" + p.kind + "\" is not helmet, jjokki, gun, hand or foot"};
    // Guns have 40 grades and the other kinds 30, the same counts the draw rates use.
    const double top = p.kind == "gun" ? 40 : 30;
    return first({need_range("item1_lv", p.item1_lv, 1, top), need_range("item2_lv", p.item2_lv, 1, top),
                  need_range("item3_lv", p.item3_lv, 1, top), need_range("item4_lv", p.item4_lv, 1, top),
                  need_range("item5_lv", p.item5_lv, 1, top), need_whole("effect", p.effect),
                  p.max > 0 ? MaybeProblem{} : Problem{"max", show(p.max) + " is not above 0"}});
}

MaybeProblem check_enhence(const void* r, int, int) {
    const auto& p = *static_cast<const row::enhence*>(r);
    return first({need_tenths("cri", p.cri), need_tenths("pass", p.pass), need_tenths("head", p.head),
                  need_tenths("super", p.super)});
}

MaybeProblem check_exl_level(const void* r, int, int) {
    return need_whole("effect", static_cast<const row::exl_level*>(r)->effect);
}

MaybeProblem check_exl_package(const void* r, int, int) {
    const auto& p = *static_cast<const row::exl_package*>(r);
    return first({need_whole("effect_atk", p.effect_atk), need_whole("effect_gold", p.effect_gold),
                  need_int32("service_ruby", p.service_ruby), need_int32("service_mile", p.service_mile)});
}

MaybeProblem check_hoonjang(const void* r, int, int) {
    return need_int32("effect", static_cast<const row::hoonjang*>(r)->effect);
}

MaybeProblem check_item_collect(const void* r, int sheet, int) {
    const auto& p = *static_cast<const row::item_collect*>(r);
    // The range starts at 0, so an item column may hold 0; item_need_cnt goes up to 6, the number
    // of item columns.
    const double top = sheet == 0 ? 48 : 38;  // guns, then helmets and knives
    return first({need_range("item1", p.item1, 0, top), need_range("item2", p.item2, 0, top),
                  need_range("item3", p.item3, 0, top), need_range("item4", p.item4, 0, top),
                  need_range("item5", p.item5, 0, top), need_range("item6", p.item6, 0, top),
                  need_range("item_need_cnt", p.item_need_cnt, 0, 6), need_whole("effect", p.effect)});
}

MaybeProblem check_item_lv3(const void* r, int, int) {
    const auto& p = *static_cast<const row::item_lv3*>(r);
    return first({need_int32("stone", p.stone), need_int32("pieace", p.pieace)});
}

MaybeProblem check_Entity_drop_item(const void* r, int, int) {
    const auto& p = *static_cast<const row::Entity_drop_item*>(r);
    // Checked first because the highest allowed grade depends on the kind: grade 35 passes for
    // kind 3 and is refused for kind 1.
    if (auto bad = need_range("kind", p.kind, 1, 7)) return bad;
    // The grade picks a sprite and a label: drops give the drawn grades of kinds 1 to 5, a
    // supply type for kind 6 and one of the five drop medals for kind 7.
    const double top = p.kind == 3 ? 40 : p.kind == 6 ? 10 : p.kind == 7 ? 5 : 30;
    return need_range("grade", p.grade, 1, top);
}

MaybeProblem check_Entity_top_data(const void* r, int, int) {
    return need_range("stg_grade", static_cast<const row::Entity_top_data*>(r)->stg_grade, 1,
                      static_cast<double>(kSteps));
}

// `row` counts from 0, so rows 3 to 6 are supplies 4 to 7. Other rows and the second sheet pass
// without a test.
MaybeProblem check_item_supply(const void* r, int sheet, int row) {
    // The damage models read supplies 4 to 7 as whole percentages; the others may be fractions.
    if (sheet == 0 && row >= 3 && row <= 6)
        return need_int32("effect", static_cast<const row::item_supply*>(r)->effect);
    return std::nullopt;
}

// Rows of tables without rules pass.
RowCheck row_check(std::string_view table) {
    static const std::map<std::string_view, RowCheck> checks = {
        {"collection_table", check_collection_table},
        {"enhence", check_enhence},
        {"exl_level", check_exl_level},
        {"exl_package", check_exl_package},
        {"hoonjang", check_hoonjang},
        {"item_collect", check_item_collect},
        {"item_lv3", check_item_lv3},
        {"Entity_drop_item", check_Entity_drop_item},
        {"Entity_top_data", check_Entity_top_data},
        {"item_supply", check_item_supply},
    };
    auto it = checks.find(table);
    // A null result means that the table has no row rules; load_table tests for it before calling.
    return it == checks.end() ? nullptr : it->second;
}

// ------------------------------------------------------------------ reading one table

// The whole file in one read into `out`, whose buffer is reused from sheet to sheet.
bool read_file(const fs::path& path, std::string& out) {
    // Opened at the end, so that tellg gives the size before the read starts from the front.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(out.data(), size);
    // A file that shrank since its size was taken delivers fewer bytes and counts as unreadable.
    // An empty file is read successfully.
    return in.gcount() == size && !in.bad();
}

// The whole text as a finite number of the cell's type.
bool parse_cell(std::string_view text, void* field, CellType type) {
    if (type == CellType::text) {
        static_cast<std::string*>(field)->assign(text);
        return true;
    }
    // A blank cell is refused for numbers and accepted for text.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    std::from_chars_result r{};
    switch (type) {
        case CellType::f64: {
            auto* v = static_cast<double*>(field);
            r = std::from_chars(text.data(), end, *v);
            return r.ec == std::errc() && r.ptr == end && std::isfinite(*v);
        }
        case CellType::f32: {
            auto* v = static_cast<float*>(field);
            r = std::from_chars(text.data(), end, *v);
            return r.ec == std::errc() && r.ptr == end && std::isfinite(*v);
        }
        case CellType::i32: {
            r = std::from_chars(text.data(), end, *static_cast<int*>(field));
            // The whole cell has to be used up: "1.0" stops at the point and is refused for an
            // integer column, and a value beyond the range of int sets the error code.
            return r.ec == std::errc() && r.ptr == end;
        }
        case CellType::text:
            break;
    }
    return false;
}

// Line feeds in `text`; memchr finds them a word at a time.
std::size_t count_lines(std::string_view text) {
    std::size_t lines = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    // After a final line feed the remaining length is 0, memchr finds nothing and the loop ends.
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++lines;
        p = static_cast<const char*>(hit) + 1;
    }
    return lines;
}

struct SheetFile {
    int number = 0;
    std::string name;
    fs::path path;
};

// Where the rows of one table go while it loads: its sheets, kept by the table's own type.
// add_sheet opens a sheet with room for `rows` rows, add_row gives a blank row at the end of the
// last one.
struct RowSink {
    // Points to a vector whose type only the two functions know; load_table passes it along
    // unread.
    void* sheets;
    void (*add_sheet)(void* sheets, const std::string& name, std::size_t rows);
    // The returned row is used before the next one is added, so it does not matter if a later row
    // makes the list move.
    void* (*add_row)(void* sheets);
};

// Reads the folder of table `table` into `sink`, column by column as `columns` describe them.
std::optional<LoadError> load_table(const fs::path& folder, std::string_view table_name,
                                    std::span<const Column> columns, RowSink sink) {
    const std::string table(table_name);
    const RowCheck check = row_check(table_name);
    // One object follows the reading position. Its sheet, row and line are updated as the load
    // moves on, so a failure adds just its message and, where it applies, the column.
    LoadError err;
    err.table = table;

    const fs::path dir = folder / table;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err.message = "folder " + dir.string() + " is missing";
        return err;
    }

    // Sheet files: "<number>-<name>.csv", numbered 0, 1, 2, ... without gaps.
    std::map<int, SheetFile> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Other files in the folder are ignored, so notes may lie beside the sheets.
        if (!entry.is_regular_file() || entry.path().extension() != ".csv") continue;
        const std::string file = entry.path().filename().string();
        const std::string stem = entry.path().stem().string();
        // The first dash separates number and name, so "0-a-b.csv" is sheet 0 named "a-b".
        const auto dash = stem.find('-');
        int number = -1;
        if (dash != std::string::npos && dash > 0) {
            auto r = std::from_chars(stem.data(), stem.data() + dash, number);
            // from_chars has already stored 1 for a stem like "1x-a", so the number is set back
            // when it did not reach the dash.
            if (r.ec != std::errc() || r.ptr != stem.data() + dash) number = -1;
        }
        if (number < 0) {
            err.message = "file \"" + file + "\" is not named <sheet number>-<sheet name>.csv";
            return err;
        }
        // Different spellings can give the same number: "0-a.csv" and "00-b.csv" are both sheet 0.
        if (files.count(number)) {
            err.message = "two files for sheet " + std::to_string(number);
            return err;
        }
        files[number] = SheetFile{number, stem.substr(dash + 1), entry.path()};
    }
    if (ec) {
        err.message = "folder " + dir.string() + " cannot be read: " + ec.message();
        return err;
    }
    int expect = 0;
    // The map is sorted by number, so the first mismatch is the first gap: with sheets 0 and 2,
    // sheet 1 is named as missing. An empty folder passes this loop and is left to the minimum
    // check below.
    for (const auto& [number, file] : files) {
        if (number != expect) {
            err.message = "the file of sheet " + std::to_string(expect) + " is missing";
            return err;
        }
        ++expect;
    }

    std::string text;
    std::vector<std::size_t> row_counts;  // of each sheet read
    for (const auto& [number, file] : files) {
        err.sheet = number;
        err.sheet_name = file.name;
        if (!read_file(file.path, text)) {
            err.message = "file " + file.path.string() + " cannot be read";
            return err;
        }
        // Every record ends a line, so the line breaks bound the rows (one of them the header).
        sink.add_sheet(sink.sheets, file.name, count_lines(text));
        int rows = 0;
        bool header_seen = false;
        bool failed = false;
        // Fills err and stops the parse.
        auto fail = [&](std::string column, std::string message) {
            err.column = std::move(column);
            err.message = std::move(message);
            // The parser returns no error when a callback stops it, so this flag is what tells a
            // refused row from a file read to its end.
            failed = true;
            return false;
        };
        auto on_record = [&](int line, const std::vector<std::string_view>& cells) -> bool {
            err.line = line;
            if (!header_seen) {
                header_seen = true;
                // Runs to the longer of the two lists, so that a missing column and an extra one
                // are both found and named.
                for (std::size_t c = 0; c < columns.size() || c < cells.size(); ++c) {
                    if (c >= cells.size())
                        return fail({}, "header has " + std::to_string(cells.size()) + " columns, " +
                                            std::to_string(columns.size()) + " expected; \"" +
                                            std::string(columns[c].name) + "\" is missing");
                    if (c >= columns.size())
                        return fail({}, "header has an extra column \"" + std::string(cells[c]) + "\"");
                    if (cells[c] != columns[c].name)
                        return fail(std::string(columns[c].name), "header column " + std::to_string(c + 1) +
                                                                      " is \"" + std::string(cells[c]) +
                                                                      "\", expected \"" +
                                                                      std::string(columns[c].name) + "\"");
                }
                return true;
            }
            // Taken before `rows` goes up, so it is the row's index from 0. The row rules below
            // receive this value.
            err.row = rows;
            if (cells.size() != columns.size())
                return fail({}, "row has " + std::to_string(cells.size()) + " cells, " +
                                    std::to_string(columns.size()) + " expected");
            void* row = sink.add_row(sink.sheets);
            ++rows;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const Column& col = columns[c];
                // The column's byte offset finds the field inside the row, which lets this
                // function fill any row type without knowing it.
                if (!parse_cell(cells[c], static_cast<char*>(row) + col.offset, col.type)) {
                    return fail(std::string(col.name),
                                "\"" + std::string(cells[c]) + "\" is not " +
                                    (col.type == CellType::i32 ? "a 32-bit whole number" : "a number"));
                }
            }
            if (check) {
                if (auto bad = check(row, number, err.row)) return fail(bad->column, bad->message);
            }
            return true;
        };
        if (auto perr = csv::parse(text, on_record)) {
            err.line = perr->line;
            err.message = perr->message;
            return err;
        }
        if (failed) return err;
        // A file without a single record never reached on_record, so no header was compared.
        if (!header_seen) {
            err.line = 0;
            err.message = "the header row is missing";
            return err;
        }
        // Cleared so that a later failure, such as an unreadable next file, is not reported with
        // this sheet's row and line.
        err.row = -1;
        err.line = 0;
        row_counts.push_back(static_cast<std::size_t>(rows));
    }
    err.sheet = -1;
    err.sheet_name.clear();

    const Minimum need = minimum(table);
    const std::size_t sheets = row_counts.size();
    if (sheets < need.rows.size()) {
        err.message =
            std::to_string(sheets) + " sheets, at least " + std::to_string(need.rows.size()) + " needed";
        return err;
    }
    // Only the sheets listed in the minimum are measured; further ones may have any number of
    // rows.
    for (std::size_t s = 0; s < need.rows.size(); ++s) {
        const std::size_t rows = row_counts[s];
        if (rows < need.rows[s]) {
            err.sheet = static_cast<int>(s);
            // The entry exists: numbers run without gaps from 0, and `s` is below the number of
            // sheets read.
            err.sheet_name = files[static_cast<int>(s)].name;
            err.message =
                std::to_string(rows) + " rows, at least " + std::to_string(need.rows[s]) + " needed";
            return err;
        }
    }
    return std::nullopt;
}

// The sheets of table type T behind a RowSink: the only code made per table, a few lines each.
template <class T>
std::optional<LoadError> load_into(const fs::path& folder, T& out) {
    using Sheets = std::vector<typename T::Sheet>;
    Sheets sheets;
    // The functions capture nothing, so they convert to plain function pointers. Both cast back to
    // the same `Sheets` type whose address is stored first.
    RowSink sink{
        &sheets,
        [](void* s, const std::string& name, std::size_t rows) {
            static_cast<Sheets*>(s)->push_back({name, {}});
            static_cast<Sheets*>(s)->back().list.reserve(rows);
        },
        [](void* s) -> void* { return &static_cast<Sheets*>(s)->back().list.emplace_back(); },
    };
    if (auto err = load_table(folder, out.table_name(), T::Param::columns(), sink)) return err;
    // Reached when all sheets have passed; until then `out` keeps its old rows.
    out.sheets = std::move(sheets);
    return std::nullopt;
}

// ------------------------------------------------------------------ the binary cache

constexpr std::string_view kCacheMagic = "idlefire tables cache 1\n";

// FNV-1a over bytes (the small stamp) and a word-wise mix over the payload (megabytes).
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    void text(std::string_view s) {
        // The length goes in first, so that "ab" followed by "c" does not hash like "a" followed
        // by "bc".
        std::uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    template <class V>
    void num(V v) {
        // Hashes the raw bytes of the value, so it suits plain numbers; a struct with padding
        // would bring in undefined bytes.
        bytes(&v, sizeof v);
    }
};

std::uint64_t payload_sum(std::string_view data) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ data.size();
    std::size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        // Copied out because the payload has no guaranteed alignment. Of 19 bytes, two words go
        // through this loop and the last three bytes through the one below.
        std::uint64_t w;
        std::memcpy(&w, data.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    for (; i < data.size(); ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return h;
}

// What the cache must have been written from: every table's row layout and every sheet file
// with its size and modification time. Nullopt when the folder cannot be listed.
std::optional<std::uint64_t> source_stamp(const fs::path& folder, const Tables& layout) {
    Fnv f;
    // The magic text is part of the stamp as well as the head of the file, so changing it makes
    // existing caches invalid.
    f.text(kCacheMagic);
    bool ok = true;
    layout.for_each([&](const auto& table) {
        using P = typename std::remove_cvref_t<decltype(table)>::Param;
        f.text(table.table_name());
        // Size, column types and offsets stand for the row layout: a build whose rows are laid out
        // differently gets another stamp and reads the CSV files again.
        f.num<std::uint64_t>(sizeof(P));
        for (const Column& c : P::columns()) {
            f.text(c.name);
            f.num(static_cast<int>(c.type));
            f.num<std::uint64_t>(c.offset);
        }
        std::error_code ec;
        std::vector<std::pair<std::string, std::pair<std::uintmax_t, std::int64_t>>> files;
        for (const auto& e : fs::directory_iterator(folder / std::string(table.table_name()), ec)) {
            std::error_code e1, e2;
            auto size = e.file_size(e1);
            auto time = e.last_write_time(e2);
            if (e1 || e2) {
                // Returning here would leave just the lambda, so the failure is noted and turned
                // into nullopt after all tables.
                ok = false;
                continue;
            }
            files.push_back({e.path().filename().string(),
                             {size, static_cast<std::int64_t>(time.time_since_epoch().count())}});
        }
        if (ec) ok = false;
        // Directory order is unspecified; without sorting, the same files could give a different
        // stamp on another run.
        std::sort(files.begin(), files.end());
        for (const auto& [name, st] : files) {
            f.text(name);
            f.num<std::uint64_t>(st.first);
            f.num(st.second);
        }
    });
    if (!ok) return std::nullopt;
    return f.h;
}

void put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
void put_text(std::string& out, std::string_view s) {
    // The length is stored in 32 bits, and Reader::take_text reads it back at that width.
    auto n = static_cast<std::uint32_t>(s.size());
    put(out, &n, sizeof n);
    out.append(s);
}

// Writes per table a sheet count, then per sheet its name, row count and cells in column order.
// Cells are written one at a time, so padding and the inner pointers of strings stay out of the
// file. Neither names nor types of columns are stored; the stamp vouches for them. deserialize has
// to mirror any change made here.
std::string serialize(const Tables& t) {
    std::string out;
    t.for_each([&](const auto& table) {
        using P = typename std::remove_cvref_t<decltype(table)>::Param;
        const auto columns = P::columns();
        auto sheets = static_cast<std::uint32_t>(table.sheets.size());
        put(out, &sheets, sizeof sheets);
        for (const auto& sheet : table.sheets) {
            put_text(out, sheet.name);
            auto rows = static_cast<std::uint64_t>(sheet.list.size());
            put(out, &rows, sizeof rows);
            for (const P& row : sheet.list) {
                const char* base = reinterpret_cast<const char*>(&row);
                for (const Column& c : columns) {
                    const char* field = base + c.offset;
                    switch (c.type) {
                        case CellType::f64: put(out, field, sizeof(double)); break;
                        case CellType::f32: put(out, field, sizeof(float)); break;
                        case CellType::i32: put(out, field, sizeof(int)); break;
                        case CellType::text: put_text(out, *reinterpret_cast<const std::string*>(field)); break;
                    }
                }
            }
        }
    });
    return out;
}

// Reads what serialize wrote; false on any shortfall (the checksum already held).
struct Reader {
    std::string_view in;
    bool ok = true;
    bool take(void* p, std::size_t n) {
        // A failure sticks: once `ok` is false, later calls take nothing, so callers may read
        // several fields and test once.
        if (!ok || in.size() < n) return ok = false;
        std::memcpy(p, in.data(), n);
        in.remove_prefix(n);
        return true;
    }
    bool take_text(std::string& s) {
        std::uint32_t n = 0;
        // The length is compared with the bytes left before anything is copied, so a wrong one
        // cannot read past the payload.
        if (!take(&n, sizeof n) || in.size() < n) return ok = false;
        s.assign(in.data(), n);
        in.remove_prefix(n);
        return true;
    }
};

bool deserialize(std::string_view data, Tables& t) {
    Reader r{data};
    t.for_each([&](auto& table) {
        using T = std::remove_cvref_t<decltype(table)>;
        using P = typename T::Param;
        const auto columns = P::columns();
        std::uint32_t sheets = 0;
        // The return leaves this table's callback only. The following tables are still visited,
        // and their first read fails at once because `ok` stays false.
        if (!r.take(&sheets, sizeof sheets) || sheets > 1024) return void(r.ok = false);
        table.sheets.resize(sheets);
        for (auto& sheet : table.sheets) {
            std::uint64_t rows = 0;
            // Every cell takes at least four bytes, so a row count above the bytes left cannot be
            // right. Refusing it here avoids a huge resize.
            if (!r.take_text(sheet.name) || !r.take(&rows, sizeof rows) || rows > r.in.size())
                return void(r.ok = false);
            sheet.list.resize(static_cast<std::size_t>(rows));
            for (P& row : sheet.list) {
                char* base = reinterpret_cast<char*>(&row);
                for (const Column& c : columns) {
                    char* field = base + c.offset;
                    switch (c.type) {
                        case CellType::f64: r.take(field, sizeof(double)); break;
                        case CellType::f32: r.take(field, sizeof(float)); break;
                        case CellType::i32: r.take(field, sizeof(int)); break;
                        case CellType::text: r.take_text(*reinterpret_cast<std::string*>(field)); break;
                    }
                }
                if (!r.ok) return;
            }
        }
    });
    // Bytes left over mean that layout and payload disagree, so that is a failure too.
    return r.ok && r.in.empty();
}

// Three 64-bit values leave no padding, so the struct is written and read as it lies in memory, in
// the machine's own byte order.
struct CacheHead {
    std::uint64_t stamp = 0, size = 0, sum = 0;
};

// Row rules and minimum counts are not run again here: a cache is written after a successful load,
// and the stamp ties it to the same files. False means that the caller should load the sources
// instead.
bool read_cache(const fs::path& cache, std::uint64_t stamp, Tables& out) {
    std::string data;
    // The magic text is 24 bytes and the head another 24, so a shorter file than 48 bytes cannot
    // be copied from below.
    if (!read_file(cache, data) || data.size() < kCacheMagic.size() + sizeof(CacheHead)) return false;
    if (std::string_view(data).substr(0, kCacheMagic.size()) != kCacheMagic) return false;
    CacheHead head;
    std::memcpy(&head, data.data() + kCacheMagic.size(), sizeof head);
    std::string_view payload = std::string_view(data).substr(kCacheMagic.size() + sizeof head);
    // The size is compared before the checksum, so a truncated file is refused without summing it.
    if (head.stamp != stamp || head.size != payload.size() || head.sum != payload_sum(payload)) return false;
    // Filled apart from `out`, so a payload that breaks off halfway leaves the caller's tables as
    // they were.
    Tables loaded;
    if (!deserialize(payload, loaded)) return false;
    out = std::move(loaded);
    return true;
}

// Written beside and renamed into place, so a reader sees the old copy or the whole new one.
void write_cache(const fs::path& cache, std::uint64_t stamp, const Tables& t) {
    const std::string payload = serialize(t);
    CacheHead head{stamp, payload.size(), payload_sum(payload)};
    const fs::path tmp = cache.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below, so that buffered bytes have
        // been handed over and the file is no longer open.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return;
        f.write(kCacheMagic.data(), static_cast<std::streamsize>(kCacheMagic.size()));
        f.write(reinterpret_cast<const char*>(&head), sizeof head);
        f.write(payload.data(), static_cast<std::streamsize>(payload.size()));
        if (!f) {
            // Closed before the removal because some platforms refuse to delete an open file.
            f.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, cache, ec);
    if (ec) {
        engine::log("tables cache " + cache.string() + " not written: " + ec.message());
        fs::remove(tmp, ec);
    }
}

bool from_cache = false;

// One object for the whole run: a reinstall replaces its rows, not the table objects, so the
// holders' references to tables stay valid.
Tables& shared() {
    // References to the table objects survive a reinstall, but references to sheets or rows do
    // not, as their vectors are replaced.
    static Tables t;
    return t;
}
bool installed = false;

}  // namespace

std::optional<LoadError> load_tables(const fs::path& folder, Tables& out) {
    Tables loaded;
    std::optional<LoadError> error;
    loaded.for_each([&](auto& table) {
        // After the first error the remaining tables are visited but skipped, so the error
        // returned is that of the first table to fail.
        if (!error) error = load_into(folder, table);
    });
    if (error) return error;
    out = std::move(loaded);
    return std::nullopt;
}

fs::path default_assets_folder() {
#ifdef IDLEFIRE_SOURCE_DIR
    return fs::path(IDLEFIRE_SOURCE_DIR) / "assets";
#else
    // Relative to the working directory, so without the macro the program must be started where
    // "assets" lies.
    return fs::path("assets");
#endif
}

fs::path default_tables_folder() { return default_assets_folder() / "tables"; }

// Before an install has succeeded this returns the tables without rows, so callers need
// tables_installed or ensure_tables first.
const Tables& tables() { return shared(); }

bool tables_installed() { return installed; }

std::optional<LoadError> install_tables(const fs::path& folder) {
    if (auto err = load_tables(folder, shared())) return err;
    // Set after a success and not cleared by a later failure, since the rows of the earlier
    // install are still in place.
    installed = true;
    return std::nullopt;
}

std::optional<LoadError> install_tables(const fs::path& folder, const fs::path& cache) {
    from_cache = false;
    if (cache.empty()) return install_tables(folder);
    // Taken before the sheets are read. If a file changes during the load, the cache carries the
    // older stamp and is refused next time, instead of passing old rows off as current.
    const std::optional<std::uint64_t> stamp = source_stamp(folder, shared());
    if (stamp && read_cache(cache, *stamp, shared())) {
        installed = from_cache = true;
        return std::nullopt;
    }
    if (auto err = install_tables(folder)) return err;
    // Without a stamp there is nothing to compare a cache with later, so none is written.
    if (stamp) write_cache(cache, *stamp, shared());
    return std::nullopt;
}

// Tells about the latest install that was given a cache path; the install without one does not
// touch the flag.
bool tables_came_from_cache() { return from_cache; }

std::optional<LoadError> ensure_tables() {
    // A failed install leaves the flag false, so the next call tries again.
    if (tables_installed()) return std::nullopt;
    return install_tables();
}

}  // namespace game::data
