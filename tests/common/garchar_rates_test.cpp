// The draw-rate file: what the game's rate window shows and the server draws by.
#include <gtest/gtest.h>

#include <fstream>

#include "common/data/garchar.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(GarcharRates, TheFileHoldsTheDisplayedRates) {
    const auto& r = game::data::garchar_rates();
    // Index 0 is grade 1, so this list holds 30 grades and the next one 40. The comparison is
    // exact, with no tolerance: each number in the file must read as the very float its literal
    // here gives.
    const std::vector<float> pro1 = {17.25f, 13.17f, 11.23f, 9.35f, 7.56f, 6.39f, 5.3f,   4.25f,  3.64f,  3.4f,
                                     2.9f,   2.55f,  2.45f,  2.2f,  1.9f,  1.7f,  1.55f,  1.25f,  0.8f,   0.48f,
                                     0.2975f, 0.125f, 0.075f, 0.055f, 0.045f, 0.035f, 0.025f, 0.015f, 0.005f, 0.0025f};
    const std::vector<float> pro2 = {9.75f, 8.2f,  6.5f,  5.9f,  4.55f, 4.3f,  4.15f, 4.f,    3.75f,  3.7f,
                                     3.55f, 3.3f,  3.25f, 3.2f,  3.1f,  3.05f, 2.98f, 2.95f,  2.85f,  2.73f,
                                     2.35f, 2.25f, 1.9f,  1.7f,  1.48f, 1.3f,  0.97f, 0.7f,   0.6f,   0.48f,
                                     0.2275f, 0.085f, 0.055f, 0.045f, 0.035f, 0.023f, 0.017f, 0.015f, 0.005f, 0.0025f};
    EXPECT_EQ(r.garchar_pro1, pro1);
    EXPECT_EQ(r.garchar_pro2, pro2);
    EXPECT_EQ(r.supply.size(), 10u);
    EXPECT_EQ(r.food.size(), 9u);
    // Addresses are compared, not values: six kinds share one list and `of_kind` must return a
    // reference to it. Kind 3 alone has the 40-grade list, and an unknown kind gives an empty one.
    for (int kind : {1, 2, 4, 5, 8, 9}) EXPECT_EQ(&r.of_kind(kind), &r.garchar_pro1);
    EXPECT_EQ(&r.of_kind(3), &r.garchar_pro2);
    EXPECT_TRUE(r.of_kind(10).empty());
}

TEST(GarcharRates, ABrokenFileIsRefusedAndChangesNothing) {
    test_support::TempDir dir;
    // Builds a whole file of a header and grades 1 to 40. `row` returns the full line including
    // its grade, which lets a case swap one line and leave the other 39 valid.
    auto rows = [](std::string header, std::function<std::string(int)> row) {
        std::string t = header + "\n";
        for (int g = 1; g <= 40; ++g) t += row(g) + "\n";
        return t;
    };
    // A valid file's rows: 30 of 100/30, 40 of 100/40, 10 of 10, 9 with the last one 100 - 8 * 11.
    auto good = [](int g) {
        // Columns shorter than 40 end in empty cells: grade 1 gives "1,3.333333,2.500000,10,11"
        // and grade 35 gives "35,,2.500000,,". Thirty times 3.333333 is 99.99999, so the check of
        // the sum has to allow a small rounding error.
        std::string s = std::to_string(g);
        s += g <= 30 ? "," + std::to_string(100.0f / 30) : ",";
        s += "," + std::to_string(2.5);
        s += g <= 10 ? ",10" : ",";
        s += g <= 9 ? (g < 9 ? ",11" : ",12") : ",";
        return s;
    };
    const std::string header = "grade,garchar_pro1,garchar_pro2,supply,food";
    struct Case {
        const char* why;
        std::string text;
    };
    // Each text departs from the valid file. In "sum off", 4 in place of 3.333333 brings the first
    // column to about 100.67; in "grade out of order", the leading 3 is cut off and replaced, so
    // the grades run 1, 2, 4, 4.
    const Case cases[] = {
        {"column named wrongly", rows("grade,pro1,garchar_pro2,supply,food", good)},
        {"a gap", rows(header, [&](int g) { return g == 5 ? "5,,2.5,10,11" : good(g); })},
        {"not a number", rows(header, [&](int g) { return g == 2 ? "2,x,2.5,10,11" : good(g); })},
        {"zero", rows(header, [&](int g) { return g == 40 ? "40,,0," : good(g); })},
        {"sum off", rows(header, [&](int g) { return g == 1 ? "1,4,2.5,10,11" : good(g); })},
        {"a row short", header + "\n1,1,1,1,1\n"},
        {"grade out of order", rows(header, [&](int g) { return g == 3 ? "4" + good(g).substr(1) : good(g); })},
    };
    game::data::GarcharRates r;
    // `value_or("")` turns a load without error into an empty string, so this demands both a
    // failure and a message that says something.
    ASSERT_FALSE(game::data::load_garchar_rates(dir.file("none.csv"), r).value_or("").empty());
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the load reads it.
        std::ofstream(dir.file("good.csv")) << rows(header, good);
        auto err = game::data::load_garchar_rates(dir.file("good.csv"), r);
        ASSERT_FALSE(err) << *err;
        // The last food rate is the ninth row's, so the empty cells of grades 10 to 40 were not
        // stored as rates.
        EXPECT_EQ(r.food.back(), 12);
    }
    for (const Case& c : cases) {
        std::ofstream(dir.file("bad.csv")) << c.text;
        // Starts from the good rates each time, so a load that filled its target before failing
        // would show up as a changed list.
        game::data::GarcharRates kept = r;
        auto err = game::data::load_garchar_rates(dir.file("bad.csv"), kept);
        EXPECT_TRUE(err.has_value()) << c.why;
        EXPECT_EQ(kept.garchar_pro1, r.garchar_pro1) << c.why;
    }
}

}  // namespace
