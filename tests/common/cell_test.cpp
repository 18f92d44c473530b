/*
 * Checks how table cells become numbers and how a table answers lookups that miss. Each conversion
 * has its own rule for fractions and out-of-range values, so the same cell can give different
 * results: 99.9 truncates to 99 in to_int but stays 99.9f in to_float. The conversion tests pass
 * literals straight in, while the row tests build small tables in memory, so no test depends on
 * another.
 */
#include "common/data/cell.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/data/tables.hpp"

using game::data::to_big;
using game::data::to_float;
using game::data::to_int;

TEST(TableCell, ToBigRoundsHalvesAwayFromZeroAtFifteenDigits) {
    struct Case {
        double cell;
        const char* want;
    };
    // The 17-digit case keeps 123456789012346 and fills the last two places with zeros. A negative
    // that rounds to zero prints without a sign.
    const Case cases[] = {
        {1234.5, "1235"},
        {0.4, "0"},
        {0.5, "1"},
        {-2.5, "-3"},
        {-0.4, "0"},
        {12345678901234567.0, "12345678901234600"},
        // The 15-digit text of 2.4999999999999996 is 2.50000000000000, which rounds up.
        {2.4999999999999996, "3"},
        {1e31, "10000000000000000000000000000000"},
        {4.43e31, "44300000000000000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_big(c.cell).str(), c.want) << c.cell;
}

TEST(TableCell, ToFloatGoesThroughTheCellsDecimalText) {
    // A double cell: its 15-digit text, read as a float.
    EXPECT_EQ(to_float(0.1), 0.1f);
    EXPECT_EQ(to_float(99.9), 99.9f);
    EXPECT_EQ(to_float(1.23456789012345678), 1.23456789012346f);
    // A float cell: its 7-digit text; a float that prints short reads back as itself.
    EXPECT_EQ(to_float(1.1f), 1.1f);
    EXPECT_EQ(to_float(100.0f), 100.0f);
    // A finite value too large for float clamps to the largest float, but infinity reads as 0.
    EXPECT_EQ(to_float(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(to_float(std::numeric_limits<double>::infinity()), 0.0f);
}

TEST(TableCell, ToIntTruncatesTowardZeroWithinThe32BitRange) {
    struct Case {
        double cell;
        int want;
    };
    // Values beyond the int range must clamp, because a plain C++ cast of them is undefined.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {0.0, 0},
        {99.9, 99},
        {1900.0, 1900},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(to_int(c.cell), c.want) << c.cell;
}

TEST(TableCell, TenthsOfFloatAndDoubleCellsComeOutWhole) {
    // The multiplier numerator: ten times a one-decimal cell, float cells included.
    EXPECT_EQ(to_big(1.1f * 10.0).str(), "11");
    // The float holds about 3501.300049, so the product is about 35013.00049 and rounding drops
    // the excess.
    EXPECT_EQ(to_big(3501.3f * 10.0).str(), "35013");
    EXPECT_EQ(to_big(0.7 * 10.0).str(), "7");
    EXPECT_EQ(to_big(1801.4 * 10.0).str(), "18014");
}

TEST(TableRows, FreshTableSheetAndRowAreEmpty) {
    game::data::monster_hp t;
    EXPECT_EQ(t.sheet_count(), 0u);
    EXPECT_EQ(t.table_name(), "monster_hp");
    game::data::monster_hp::Sheet s;
    EXPECT_EQ(s.name, "");
    EXPECT_TRUE(s.list.empty());
    game::data::stage_info::Param p;
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.name, "");
}

TEST(TableRows, RowAccessOutsideTheDataReadsABlankRow) {
    game::data::stage_info t;
    t.sheets.push_back({"stage", {{1, "신병 훈련소"}, {2, "국경 초소"}}});
    EXPECT_EQ(t.row(1).name, "국경 초소");
    EXPECT_EQ(t.row(0, 0).stage, 1);
    // With one sheet of two rows, these are one past the last row, a negative row, a missing sheet
    // and a negative sheet.
    for (auto [s, r] : {std::pair{0, 2}, {0, -1}, {1, 0}, {-1, 0}}) {
        EXPECT_EQ(t.find(s, r), nullptr) << s << "," << r;
        EXPECT_EQ(t.row(s, r).stage, 0);
        EXPECT_EQ(t.row(s, r).name, "");
    }
    EXPECT_EQ(t.row_count(0), 2u);
    EXPECT_EQ(t.row_count(3), 0u);
}
