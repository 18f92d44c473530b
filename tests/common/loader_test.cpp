/*
 * Checks how the CSV tables are read, refused and installed, and how the binary copy stands in for
 * them. The tests build a throwaway folder that links to the committed tables, replace the one
 * table they are about, and load the whole folder, so an error can only come from the replaced
 * table. Loading fills a `Tables` the test owns, while installing changes the set that the whole
 * process shares. A test that installs from its own folder must therefore put the committed tables
 * back before it ends.
 */
#include "common/data/loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <vector>
#include <string>

namespace fs = std::filesystem;
using game::data::LoadError;
using game::data::Tables;

namespace {

// A tables folder made of the committed tables, with the tables a test rewrites replaced by
// folders of its own.
class TableDir {
public:
    TableDir() {
        // The process id keeps test runs in parallel apart, and the counter keeps apart the
        // folders made within one run.
        static int n = 0;
        root_ = fs::path(testing::TempDir()) /
                ("idlefire_tables_" + std::to_string(getpid()) + "_" + std::to_string(++n));
        // A folder left by an earlier run with the same process id would bring its files into this
        // test.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Links each table folder instead of copying it, under its own name. The link target is
        // made absolute because a relative one would be resolved from the temporary folder.
        for (const auto& e : fs::directory_iterator(game::data::default_tables_folder()))
            if (e.is_directory())
                fs::create_directory_symlink(fs::absolute(e.path()), root_ / e.path().filename());
    }
    // `remove_all` deletes a symbolic link itself and doesn't follow it, so the committed tables
    // outlive the folder.
    ~TableDir() { fs::remove_all(root_); }

    // Replaces the table's folder by one holding just this file; later calls add files.
    void write(const std::string& table, const std::string& file, const std::string& text) {
        own(table);
        // `own` has to run first: through the link this would overwrite a committed sheet. Binary
        // mode keeps the line ends exactly as the test wrote them.
        std::ofstream(root_ / table / file, std::ios::binary) << text;
    }
    void remove(const std::string& table) { fs::remove_all(root_ / table); }
    const fs::path& path() const { return root_; }

private:
    void own(const std::string& table) {
        // True just for the first write to a table. After that the folder is a real one, and later
        // writes add to it, which is how a test builds a table of several sheets.
        if (fs::is_symlink(root_ / table)) {
            fs::remove(root_ / table);
            fs::create_directory(root_ / table);
        }
    }
    fs::path root_;
};

// Numbers the stages from 1. The rows don't depend on `header`, so a test can break the header
// alone, or the row count alone.
std::string stage_rows(int count, const std::string& header = "stage,name") {
    std::string s = header + "\n";
    for (int i = 1; i <= count; ++i) s += std::to_string(i) + ",스테이지" + std::to_string(i) + "\n";
    return s;
}

}  // namespace

TEST(TablesLoader, QuotedCellsCrLfAndByteOrderMarkAreRead) {
    TableDir dir;
    // The file opens with a byte order mark, which must not become part of the first column's
    // name. The quoted cell holds a comma, doubled quotes and a bare line feed: the comma and the
    // line feed stay in the text, and each doubled quote becomes one.
    std::string text = "\xEF\xBB\xBFstage,name\r\n1,\"고지, \"\"북쪽\"\"\n전선\"\r\n";
    text += "2,\"북쪽\"\r\n3,\"\"\r\n";  // quoted without doubled quotes, and empty
    // Fills up to the 38 rows the stage table needs; with fewer the load would stop before the
    // cells could be compared.
    for (int i = 4; i <= 38; ++i) text += std::to_string(i) + ",s" + std::to_string(i) + "\r\n";
    dir.write("stage_info", "0-stage.csv", text);
    Tables t;
    auto err = game::data::load_tables(dir.path(), t);
    ASSERT_FALSE(err) << err->text();
    ASSERT_EQ(t.stage_info.sheet_count(), 1u);
    // The sheet's name is the part of the file name between "0-" and ".csv".
    EXPECT_EQ(t.stage_info.sheets[0].name, "stage");
    EXPECT_EQ(t.stage_info.row(0).name, "고지, \"북쪽\"\n전선");
    EXPECT_EQ(t.stage_info.row(1).name, "북쪽");
    EXPECT_EQ(t.stage_info.row(2).name, "");
    EXPECT_EQ(t.stage_info.row(37).stage, 38);
}

TEST(TablesLoader, BrokenTablesStopTheLoadWithWhereAndWhat) {
    struct Case {
        const char* what;
        const char* table;
        const char* file;
        std::string text;
        int sheet, row;
        const char* column;
        const char* message;
    };
    std::string bad_cell = stage_rows(38);
    // The line feed in front makes the search hit the row of stage 5 and not "15," or "25,". That
    // row has index 4, as rows are counted from 0 without the header.
    bad_cell.replace(bad_cell.find("\n5,"), 3, "\n5.5,");
    // A 39th row with a single cell. The 38 rows before it satisfy the minimum, so the cell count
    // is what fails, at index 38.
    std::string short_row = stage_rows(38) + "39\n";
    // A row of -1 means the error concerns no single row, and a sheet of -1 that it concerns the
    // table's folder. The readme case shows that a file of another type isn't counted as a sheet,
    // while a .csv file with a wrong name is an error.
    const Case cases[] = {
        {"short table", "stage_info", "0-stage.csv", stage_rows(37), 0, -1, "",
         "37 rows, at least 38 needed"},
        {"wrong header", "stage_info", "0-stage.csv", stage_rows(38, "stage,title"), 0, -1, "name",
         "header column 2 is \"title\", expected \"name\""},
        {"missing column", "stage_info", "0-stage.csv", stage_rows(38, "stage"), 0, -1, "",
         "\"name\" is missing"},
        {"extra column", "stage_info", "0-stage.csv", stage_rows(38, "stage,name,x"), 0, -1, "",
         "extra column \"x\""},
        {"not a whole number", "stage_info", "0-stage.csv", bad_cell, 0, 4, "stage",
         "\"5.5\" is not a 32-bit whole number"},
        {"row too short", "stage_info", "0-stage.csv", short_row, 0, 38, "", "row has 1 cells, 2 expected"},
        {"unclosed quote", "stage_info", "0-stage.csv", "stage,name\n1,\"abc\n", 0, -1, "",
         "a quoted cell is not closed"},
        {"file name", "stage_info", "stage.csv", stage_rows(38), -1, -1, "",
         "file \"stage.csv\" is not named <sheet number>-<sheet name>.csv"},
        {"no sheets", "stage_info", "readme.txt", "notes", -1, -1, "", "0 sheets, at least 1 needed"},
        {"sheet gap", "exl_attend_rwd", "1-newbie.csv", "day,rwd\n1,100\n", -1, -1, "",
         "the file of sheet 0 is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TableDir dir;
        dir.write(c.table, c.file, c.text);
        Tables t;
        auto err = game::data::load_tables(dir.path(), t);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->table, c.table);
        EXPECT_EQ(err->sheet, c.sheet);
        EXPECT_EQ(err->row, c.row);
        EXPECT_EQ(err->column, c.column);
        // The cases give just a telling part of the message, so it is searched for and not
        // compared whole.
        EXPECT_NE(err->message.find(c.message), std::string::npos) << err->text();
        EXPECT_EQ(t.stage_info.sheet_count(), 0u) << "a failed load changes nothing";
    }
}

TEST(TablesLoader, ErrorTextNamesTableSheetRowAndColumn) {
    TableDir dir;
    // The text has two faults, a wrong first header and "1e" on day 12. The header is checked
    // before the cells, so it is the one reported first.
    std::string text = "step,rwd\n";
    for (int d = 1; d <= 28; ++d) text += std::to_string(d) + (d == 12 ? ",1e\n" : ",100\n");
    dir.write("exl_attend_rwd", "0-attend.csv", text);
    // The table needs two sheets; without this file the load would stop at the sheet count.
    dir.write("exl_attend_rwd", "1-newbie.csv", text);
    Tables t;
    auto err = game::data::load_tables(dir.path(), t);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text(),
              "table \"exl_attend_rwd\", sheet 0 \"attend\", line 1, column \"day\": header column 1 is "
              "\"step\", expected \"day\"");

    text.replace(0, 4, "day");
    dir.write("exl_attend_rwd", "0-attend.csv", text);
    err = game::data::load_tables(dir.path(), t);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text(),
              "table \"exl_attend_rwd\", sheet 0 \"attend\", row 11 (line 13), column \"rwd\": \"1e\" is "
              "not a number");
}

TEST(TablesLoader, MissingFolderAndTooFewSheets) {
    {
        TableDir dir;
        // Removes the link from the test's folder, not the committed table behind it.
        dir.remove("exl_package");
        Tables t;
        auto err = game::data::load_tables(dir.path(), t);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->table, "exl_package");
        EXPECT_NE(err->message.find("is missing"), std::string::npos);
    }
    {
        TableDir dir;
        dir.write("exl_attend_rwd", "0-attend.csv", "day,rwd\n1,100\n");
        Tables t;
        auto err = game::data::load_tables(dir.path(), t);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->message, "1 sheets, at least 2 needed");
    }
}

// The medal table needs its three sheets and the twenty medals; the reward pieces and the bullets
// may have any number of rows.
TEST(TablesLoader, OnlyTheMedalsHaveARowMinimumInTheMedalTable) {
    // Written alone as a file, this is a valid sheet with no rows, which the reward and bullet
    // sheets below rely on.
    const std::string header = "num,name,effect_name,effect,type,effect_\n";
    auto medals = [&](int n) {
        std::string s = header;
        for (int i = 1; i <= n; ++i) s += std::to_string(i) + ",훈장,공격력,10,1,추가 공격력\n";
        return s;
    };
    struct Case {
        int medals;
        bool third_sheet;
        const char* error;  // empty: loads
    } cases[] = {
        {20, true, ""},
        {19, true, "19 rows, at least 20 needed"},
        {20, false, "2 sheets, at least 3 needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.medals) + (c.third_sheet ? " medals, 3 sheets" : " medals, 2 sheets"));
        TableDir dir;
        dir.write("hoonjang", "0-medal.csv", medals(c.medals));
        dir.write("hoonjang", "1-reward.csv", header);
        if (c.third_sheet) dir.write("hoonjang", "2-bullet.csv", header);
        Tables t;
        auto err = game::data::load_tables(dir.path(), t);
        // The literal is wrapped in a string because comparing two `const char*` would compare
        // their addresses.
        if (std::string(c.error).empty()) {
            ASSERT_FALSE(err) << err->text();
            EXPECT_EQ(t.hoonjang.row_count(0), 20u);
            EXPECT_EQ(t.hoonjang.row_count(1), 0u);
            EXPECT_EQ(t.hoonjang.row_count(2), 0u);
        } else {
            ASSERT_TRUE(err);
            EXPECT_EQ(err->table, "hoonjang");
            EXPECT_EQ(err->message, c.error);
        }
    }
}

TEST(TablesLoader, ValuesThatIndexArraysAreChecked) {
    // A collection entry names its items by grade; a grade beyond the kind's sprites stops the load.
    std::string page =
        "coll_no,no,str_effect,effect,att,item1_lv,item2_lv,item3_lv,item4_lv,item5_lv,kind,max,"
        "kind_name\n";
    std::string good = page, bad_grade = page, bad_kind = page;
    // `r` counts from 1 and the reported row from 0: grade 31 at `r` 3 is row 2, and "knife" at
    // `r` 7 is row 6. The load gets as far as row 6, so the six "foot" rows before it were
    // accepted.
    for (int r = 1; r <= 10; ++r) {
        good += "1," + std::to_string(r) + ",공격력,50,공격력,1,1,2,2,3,gun,5,총\n";
        bad_grade += "1," + std::to_string(r) + ",공격력,50,공격력,1,1,2,2," + (r == 3 ? "31" : "3") +
                     ",helmet,5,뚜껑\n";
        bad_kind += "1," + std::to_string(r) + ",공격력,50,공격력,1,1,2,2,3," + (r == 7 ? "knife" : "foot") +
                    ",5,신발\n";
    }
    struct Case {
        std::string page0;
        int row;
        const char* column;
    };
    for (const auto& c : {Case{bad_grade, 2, "item5_lv"}, Case{bad_kind, 6, "kind"}}) {
        TableDir dir;
        // Writes all nine pages, as the first write drops the linked folder with the committed
        // ones. Only page 0 carries the fault, so the error must name sheet 0.
        for (int p = 0; p < 9; ++p)
            dir.write("collection_table", std::to_string(p) + "-page.csv", p == 0 ? c.page0 : good);
        Tables t;
        auto err = game::data::load_tables(dir.path(), t);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->table, "collection_table");
        EXPECT_EQ(err->sheet, 0);
        EXPECT_EQ(err->row, c.row);
        EXPECT_EQ(err->column, c.column) << err->text();
    }
}

TEST(TablesLoader, InstallKeepsTheOldTablesWhenTheNewOnesAreBroken) {
    ASSERT_FALSE(game::data::ensure_tables());
    // Keeps the address as well as a copy of a name: after the refused install, code that holds a
    // reference into the tables must still find the same object with the same rows.
    const auto* holder = &game::data::tables().stage_info;
    const std::string first = holder->row(0).name;
    TableDir dir;
    dir.write("stage_info", "0-stage.csv", stage_rows(3));
    auto err = game::data::install_tables(dir.path());
    ASSERT_TRUE(err);
    EXPECT_TRUE(game::data::tables_installed());
    EXPECT_EQ(&game::data::tables().stage_info, holder);
    EXPECT_EQ(holder->row(0).name, first);
    EXPECT_EQ(holder->row_count(), 38u);
}

namespace {

// Every cell of every table the same, compared column by column as the loader fills them.
bool same_tables(const Tables& a, const Tables& b, std::string& where) {
    bool same = true;
    // The tables have different types, so their addresses are kept untyped, in the order
    // `for_each` visits them.
    std::vector<const void*> others;
    b.for_each([&](const auto& t) { others.push_back(&t); });
    std::size_t i = 0;
    a.for_each([&](const auto& ta) {
        using T = std::remove_cvref_t<decltype(ta)>;
        // The cast is unchecked. It is right because both sets are visited in the same order, and
        // `i` moves on once for each table, before any early return.
        const T& tb = *static_cast<const T*>(others[i++]);
        if (!same) return;
        if (ta.sheets.size() != tb.sheets.size()) return void((same = false, where = std::string(ta.table_name())));
        for (std::size_t s = 0; s < ta.sheets.size() && same; ++s) {
            const auto &la = ta.sheets[s].list, &lb = tb.sheets[s].list;
            if (ta.sheets[s].name != tb.sheets[s].name || la.size() != lb.size()) same = false;
            for (std::size_t r = 0; r < la.size() && same; ++r)
                for (const auto& c : T::Param::columns()) {
                    // Reads a cell by its offset in the row. The rows can't be compared as raw
                    // bytes, since padding may differ and equal strings hold different pointers.
                    const char* pa = reinterpret_cast<const char*>(&la[r]) + c.offset;
                    const char* pb = reinterpret_cast<const char*>(&lb[r]) + c.offset;
                    // Text is compared by value, numbers bit by bit, 8 bytes for an f64 and 4 for
                    // the other types. The bar is thus higher than `==`: 0.0 and -0.0 count as
                    // different.
                    bool eq = c.type == game::data::CellType::text
                                  ? *reinterpret_cast<const std::string*>(pa) == *reinterpret_cast<const std::string*>(pb)
                                  : std::memcmp(pa, pb, c.type == game::data::CellType::f64 ? 8 : 4) == 0;
                    if (!eq) {
                        same = false;
                        where = std::string(ta.table_name()) + " row " + std::to_string(r) + " " + std::string(c.name);
                        // Leaves just the column loop; the `same` in the conditions of the row and
                        // sheet loops ends those, so `where` keeps the first difference.
                        break;
                    }
                }
        }
    });
    return same;
}

}  // namespace

// The binary copy: written by the first install, used by the next with the very cells of the
// CSVs; a changed sheet file or a damaged copy goes back to the CSVs (and their checks) and
// writes the copy again.
TEST(TablesLoader, TheBinaryCopyGivesTheCsvCellsAndFollowsTheFiles) {
    TableDir dir;
    const fs::path cache = dir.path() / "tables.cache";
    // Read straight from the CSV files before a copy exists, as the measure for what the copy
    // gives back.
    Tables csv;
    ASSERT_FALSE(game::data::load_tables(dir.path(), csv));
    std::string where;

    ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
    EXPECT_FALSE(game::data::tables_came_from_cache());
    ASSERT_TRUE(fs::exists(cache));
    ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
    EXPECT_TRUE(game::data::tables_came_from_cache());
    EXPECT_TRUE(same_tables(game::data::tables(), csv, where)) << where;

    // A sheet rewritten: its new rows, not the copy's.
    std::string rows = stage_rows(38);
    // The 13 bytes are four syllables of 3 bytes and the digit 1. The line feed that was searched
    // for is left in place, so the row still ends where it did.
    dir.write("stage_info", "0-stage.csv", rows.replace(rows.find("스테이지1\n"), 13, "첫 고지"));
    ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
    EXPECT_FALSE(game::data::tables_came_from_cache());
    EXPECT_EQ(game::data::tables().stage_info.row(0).name, "첫 고지");
    // This second install shows that the fallback also wrote a new copy, and that the copy holds
    // the changed row.
    ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
    EXPECT_TRUE(game::data::tables_came_from_cache());
    EXPECT_EQ(game::data::tables().stage_info.row(0).name, "첫 고지");

    // A broken sheet is refused even though a copy of the tables is at hand.
    dir.write("stage_info", "0-stage.csv", stage_rows(3));
    EXPECT_TRUE(game::data::install_tables(dir.path(), cache));
    // Makes the sheet valid again, as the installs below must succeed. Its first name is now
    // "스테이지1", which the damage cases look for.
    dir.write("stage_info", "0-stage.csv", stage_rows(38));

    // Damaged copies: a byte flipped in the rows, cut short, emptied.
    for (int damage = 0; damage < 3; ++damage) {
        SCOPED_TRACE(damage);
        // It doesn't matter here whether this reads the copy or the CSV files; either way a good
        // copy is on disk afterwards.
        ASSERT_FALSE(game::data::install_tables(dir.path(), cache));  // a sound copy of these files
        std::string bytes;
        {
            std::ifstream in(cache, std::ios::binary);
            // The inner block closes the file before it is written again below.
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Makes sure the copy has real content, so that the flipped byte and the cut both destroy
        // something.
        ASSERT_GT(bytes.size(), 1000u);
        // Flips one bit and keeps the length, so the damage can't be noticed by the file's size
        // alone.
        if (damage == 0) bytes[bytes.size() / 2] ^= 0x40;
        if (damage == 1) bytes.resize(bytes.size() / 3);
        if (damage == 2) bytes.clear();
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << bytes;
        // A damaged copy is no error to the caller: the install succeeds from the CSV files, and
        // only the flag tells which way it went.
        ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
        EXPECT_FALSE(game::data::tables_came_from_cache());
        EXPECT_EQ(game::data::tables().stage_info.row(0).name, "스테이지1");
        EXPECT_EQ(game::data::tables().enhence.row_count(), csv.enhence.row_count());
        // The fallback has replaced the damaged copy, so the next install can use it again.
        ASSERT_FALSE(game::data::install_tables(dir.path(), cache));
        EXPECT_TRUE(game::data::tables_came_from_cache());
    }
    ASSERT_FALSE(game::data::install_tables());  // the committed tables back for the other tests
}
