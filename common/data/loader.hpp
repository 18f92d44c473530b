#pragma once
// Loading the 27 tables from CSV: assets/tables/<table>/<sheet number>-<sheet name>.csv, one file
// per sheet, sheets numbered from 0 without gaps. The header row names the columns in the row
// type's order; every number cell must be a finite number of its column's type. The load also
// checks the rows that the game indexes (the minimum counts) and the values that index arrays
// (grades, kinds, steps), so a reader that follows its row rule never runs off the data.
//
// The loader touches no scene or engine service: the game and the server load the same folder.
#include <filesystem>
#include <optional>
#include <string>

#include "common/data/tables.hpp"

namespace game::data {

// Where a load stopped: table, sheet, row and column as far as they are known.
struct LoadError {
    std::string table;
    int sheet = -1;  // sheet number, -1 when the error is not inside one sheet
    std::string sheet_name;
    int row = -1;  // 0-based data row as the readers index it; -1 when none
    int line = 0;  // 1-based line of the file where the row starts; 0 when none
    std::string column;
    std::string message;

    // One line, for example:
    // table "enhence", sheet 0 "enhence", row 12 (line 14), column "atk": "12x" is not a number
    std::string text() const;
};

// Loads every table from `folder` into `out`. On an error `out` is left as it was.
std::optional<LoadError> load_tables(const std::filesystem::path& folder, Tables& out);

// The assets folder of the source tree (the build's IDLEFIRE_SOURCE_DIR), and its tables folder.
std::filesystem::path default_assets_folder();
std::filesystem::path default_tables_folder();

// The tables every component reads. Empty (no sheets) until tables are installed; the row
// access of an empty table reads blank rows, so nothing crashes, but the game is not playable.
const Tables& tables();
bool tables_installed();

// Loads `folder` and makes it tables(); on an error the installed tables stay as they were.
// Install at start-up, before components take references into the tables.
std::optional<LoadError> install_tables(const std::filesystem::path& folder = default_tables_folder());

// The same through a binary copy of the loaded tables at `cache`: used when it was written from
// these very files (names, sizes and modification times of every sheet file, and the row
// layouts of this build) and its checksum holds; otherwise the CSVs are loaded, checked as
// always, and the copy written again. A cache that cannot be read or written costs only time.
std::optional<LoadError> install_tables(const std::filesystem::path& folder, const std::filesystem::path& cache);
// What the last cached install did: true when the tables came from the cache.
bool tables_came_from_cache();

// Installs the default folder unless tables are installed already (for tests and tools that
// share one load).
std::optional<LoadError> ensure_tables();

}  // namespace game::data
