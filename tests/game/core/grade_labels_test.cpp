// LVManaver, itemSpriManager and data_manager: the grade labels and palettes, the item sprite
// arrays and the player cache.
#include <gtest/gtest.h>

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/itemSpriManager.hpp"

using engine::Color;

TEST(LVManaverTest, LabelsAndPalettes) {
    engine::Engine eng;
    // Instance is checked before any time passes, so the component has to register itself when it
    // is added. The advance after it lets the scene start it before the lists are read.
    auto& m = eng.scenes.root().add_child("LVManaver").add_component<game::LVManaver>();
    EXPECT_EQ(game::LVManaver::Instance(), &m);
    eng.advance(0.1);
    ASSERT_EQ(m.lv.size(), 56u);
    // Labels come in groups of four: a letter once, twice, three times, then three times with a
    // plus. Grade 30 is the second of the group starting at 29, hence UU, and 56 closes the
    // fourteenth group.
    const std::pair<int, const char*> labels[] = {{1, "F"},   {4, "FFF+"},  {5, "D"},     {30, "UU"},
                                                  {38, "MM"}, {40, "MMM+"}, {48, "GGG+"}, {56, "WWW+"}};
    for (auto [g, text] : labels) {
        EXPECT_EQ(m.lv[static_cast<std::size_t>(g - 1)], text) << g;
        EXPECT_EQ(game::LVManaver::label(g), text) << g;
    }
    EXPECT_EQ(game::LVManaver::label(0), "");
    EXPECT_EQ(game::LVManaver::label(57), "");

    ASSERT_EQ(m.color.size(), 5u);
    ASSERT_EQ(m.garchar_color.size(), 5u);
    EXPECT_EQ(m.color[1], Color::rgba8(255, 136, 0, 255));
    EXPECT_EQ(m.color[3], Color::rgba8(255, 0, 179, 255));
    EXPECT_EQ(m.garchar_color[1], Color::rgba8(255, 165, 0, 255));
    EXPECT_EQ(m.garchar_color[3], Color::rgba8(229, 0, 255, 255));
    EXPECT_EQ(m.garchar_color[4], Color::rgba8(255, 0, 0, 255));

    // Spoils one entry first to show that the refill overwrites it. The size check would catch a
    // refill that appended another 56.
    m.lv[0] = "x";
    m.setAttr();  // a repeat refills the same constants
    EXPECT_EQ(m.lv[0], "F");
    EXPECT_EQ(m.lv.size(), 56u);
}

TEST(ItemSpriManagerTest, OneSpritePerShownGrade) {
    game::itemSpriManager s;
    EXPECT_EQ(s.spr_gun.size(), 48u);
    EXPECT_EQ(s.spr_helmet.size(), 38u);
    EXPECT_EQ(s.spr_ui_helmet.size(), 38u);
    EXPECT_EQ(s.spr_knife.size(), 38u);
    EXPECT_EQ(s.spr_small_gun.size(), 38u);
    for (auto* a : {&s.spr_jjokki, &s.spr_hand, &s.spr_foot, &s.spr_hand_left, &s.spr_foot_left})
        EXPECT_EQ(a->size(), 30u);
    EXPECT_EQ(s.spr_supply.size(), 10u);
    EXPECT_EQ(s.spr_food.size(), 9u);
    // The arrays count from 0 and grades from 1, so the last gun entry, index 47, names the sprite
    // of grade 48.
    EXPECT_EQ(s.spr_gun[47], "items/gun/48");
    EXPECT_NE(s.spr_helmet[0], s.spr_ui_helmet[0]);
}

TEST(DataManagerTest, RankDropByGrade) {
    game::data_manager d;
    EXPECT_EQ(d.chattab, 1);
    EXPECT_EQ(d.rankDrop, 0);
    // From mark 10 to 19 the drop is 5 for each mark above 9: 15 gives 6 times 5, or 30. The
    // object is shared by all cases, so the 0 expected for mark 20 right after 19 also shows that
    // an old drop is cleared.
    const std::pair<int, int> cases[] = {{9, 0},   {10, 5}, {11, 10}, {15, 30},
                                         {19, 50}, {20, 0}, {-1, 0},  {0, 0}};
    for (auto [mark, drop] : cases) {
        d.setRankDrop(mark);
        EXPECT_EQ(d.rankDrop, drop) << mark;
    }
}

TEST(DataManagerTest, StartReadsRankMarkAndDeviceId) {
    engine::Engine eng;
    eng.prefs.set_int("rank", 42);
    eng.prefs.set_int("mark", 12);
    auto& d = eng.scenes.root().add_child("data_manager").add_component<game::data_manager>();
    EXPECT_EQ(d.rankDrop, 0);  // nothing is read before the scene starts
    eng.advance(0.1);
    EXPECT_EQ(d.rank, 42);
    EXPECT_EQ(d.mark, 12);
    // Follows from the stored mark: 12 is three above 9, and 3 times 5 is 15.
    EXPECT_EQ(d.rankDrop, 15);
    EXPECT_FALSE(d.dei.empty());
    EXPECT_EQ(d.dei, eng.device().unique_id());
    EXPECT_EQ(d.chattab, 1);
}
