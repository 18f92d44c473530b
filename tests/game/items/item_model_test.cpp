// The item model on a bare store: combining groups of five, equipping owned grades, grants, and a
// corrupt store that is read without indexing past the kinds' grades.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "game/items/item_model.hpp"

namespace {

namespace items = game::items;

class ItemModel : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
};

TEST_F(ItemModel, CombineTable) {
    struct Case {
        const char* what;
        int kind, grade, copies;
        items::Combine result;
        int left, next;  // copies of grade and grade + 1 afterwards
        bool next_owned;
    };
    const Case cases[] = {
        {"five make one", 1, 3, 5, items::Combine::combined, 0, 1, true},
        {"fourteen make two, four stay", 2, 7, 14, items::Combine::combined, 4, 2, true},
        {"four do not", 3, 5, 4, items::Combine::too_few, 4, 0, false},
        {"a corrupt negative count is none", 4, 2, -20, items::Combine::too_few, 0, 0, false},
        {"grade 29 makes the last drawn grade", 5, 29, 5, items::Combine::combined, 0, 1, true},
        {"gun 39 makes gun 40", 3, 39, 10, items::Combine::combined, 0, 2, true},
        {"grade 30 never combines", 8, 30, 25, items::Combine::at_limit, 25, 0, false},
        {"gun 40 never combines", 3, 40, 5, items::Combine::at_limit, 5, 0, false},
        {"supplies never combine", 6, 1, 10, items::Combine::not_equipment, 0, 0, false},
    };
    // The cases touch keys of their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto word = items::equipment_kind(c.kind);
        if (word) prefs.set_int("cnt_" + std::string(keys::word(*word)) + std::to_string(c.grade), c.copies);
        EXPECT_EQ(items::combine(c.kind, c.grade), c.result);
        EXPECT_EQ(items::copies(c.kind, c.grade), c.left);
        EXPECT_EQ(items::copies(c.kind, c.grade + 1), c.next);
        EXPECT_EQ(items::owned(c.kind, c.grade + 1), c.next_owned);
        EXPECT_GE(items::copies(c.kind, c.grade), 0);
    }
}

TEST_F(ItemModel, EquipNeedsTheGradeOwnedNotACopy) {
    prefs.set_int("has_gun48", 1);  // crafted: owned, no copies
    EXPECT_EQ(items::equip(3, 48), items::Equip::equipped);
    EXPECT_EQ(prefs.get_int("e_gun"), 47);
    EXPECT_EQ(items::equip(3, 12), items::Equip::not_owned);
    EXPECT_EQ(prefs.get_int("e_gun"), 47);
    prefs.set_int("has_hand1", 1);
    EXPECT_EQ(items::equip(4, 1), items::Equip::equipped);
    EXPECT_EQ(prefs.get_int("e_hand"), 0);
    EXPECT_EQ(items::equip(7, 1), items::Equip::not_equipment);

    // Combining away every copy of the equipped grade keeps it equipped.
    prefs.set_int("cnt_hand1", 5);
    ASSERT_EQ(items::combine(4, 1), items::Combine::combined);
    EXPECT_EQ(items::equipped_grade(4), 1);
    EXPECT_TRUE(items::owned(4, 1));
}

TEST_F(ItemModel, GrantsRaiseCountsAndOwnedFlagsButNeverCraftedCopies) {
    EXPECT_TRUE(items::grant(1, 12));
    EXPECT_EQ(prefs.get_int("cnt_helmet12"), 1);
    EXPECT_EQ(prefs.get_int("has_helmet12"), 1);
    EXPECT_FALSE(items::grant(1, 31));  // crafted
    EXPECT_EQ(prefs.get_int("cnt_helmet31"), 0);
    EXPECT_FALSE(items::grant(2, 31));  // vests stop at 30
    EXPECT_TRUE(items::grant(6, 10, 3));
    EXPECT_EQ(prefs.get_int("supply10_cnt"), 3);
    EXPECT_TRUE(items::grant(7, 9));
    EXPECT_EQ(prefs.get_int("food9_cnt"), 1);
    EXPECT_FALSE(items::grant(6, 11));
    EXPECT_FALSE(items::grant(10, 1));
    // A corrupt negative count starts again from 0; a full one stays at the 32-bit top.
    prefs.set_int("cnt_gun2", -7);
    EXPECT_TRUE(items::grant(3, 2));
    EXPECT_EQ(prefs.get_int("cnt_gun2"), 1);
    prefs.set_int("cnt_gun3", 2147483647);
    EXPECT_TRUE(items::grant(3, 3));
    EXPECT_EQ(prefs.get_int("cnt_gun3"), 2147483647);
}

TEST_F(ItemModel, ACorruptStoreReadsInsideTheKindsGrades) {
    struct Case {
        int kind;
        const char* key;
        int stored, index;
    };
    const Case cases[] = {{4, "e_hand", 999, 29},   {4, "e_hand", -5, 0},      {3, "e_gun", 48, 47},
                          {3, "e_gun", 47, 47},     {1, "e_helmet", 38, 37},   {9, "e_small_gun", -2147483647, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        prefs.set_int(c.key, c.stored);
        EXPECT_EQ(items::equipped_index(c.kind), c.index);
        EXPECT_EQ(prefs.get_int(c.key), c.stored) << "a reader never writes";
    }
    prefs.set_int("cnt_foot3", -4);
    EXPECT_EQ(items::copies(5, 3), 0);
    EXPECT_EQ(items::copies(5, 31), 0);  // past the boots' grades
    EXPECT_EQ(items::copies(5, 0), 0);
    EXPECT_FALSE(items::owned(5, -1));
    prefs.set_int("supply3_cnt", -9);
    EXPECT_EQ(items::stock(6, 3), 0);
    EXPECT_EQ(items::stock(6, 0), 0);
    EXPECT_EQ(items::stock(7, 10), 0);
}

TEST_F(ItemModel, StatTexts) {
    game::data::item_table_edit t;
    t.sheets.push_back({"item", {}});
    game::data::row::item_table_edit r;
    r.gun = 12345.5;
    r.helmet = 15;
    t.sheets[0].list.push_back(r);
    EXPECT_EQ(items::stat_text(3, 1, t), "기본 공격력 \n+1만 2346%");
    EXPECT_EQ(items::stat_text(1, 1, t), "관통 데미지 \n+15%");
    EXPECT_EQ(items::stat_text(1, 2, t), "관통 데미지 \n+0%") << "a row the table lacks reads as 0";
    EXPECT_EQ(items::stat_text(4, 1, t), "초당 1.4발");
    EXPECT_EQ(items::stat_text(4, 30, t), "초당 8.4발");
    EXPECT_EQ(items::stat_text(6, 1, t), "");
}

}  // namespace
