// Combining end to end: a combine in the item window of the real game, its upload to the stand-in
// server on loopback, and the next start's login that restores the counts.
#include <gtest/gtest.h>

#include "e2e/game_start.hpp"
#include "game/core/saveData.hpp"
#include "game/items/tab_controler.hpp"

namespace {

TEST(ItemsEndToEnd, ACombineIsUploadedAndTheNextLoginRestoresTheCounts) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("합성왕"));
        s.eng.prefs.set_int("cnt_helmet4", 11);
        s.eng.prefs.set_int("has_helmet4", 1);
        s.eng.prefs.set_int("guide", 4);  // the item tab is open from the guide's fourth step
        ASSERT_TRUE(s.press("grp_bottom/grp_bottom_tab/bt_tab1"));
        ASSERT_TRUE(s.press("tab_controler/win_item/panel/tabs/bt_tab1"));
        ASSERT_TRUE(s.press("tab_controler/win_item/panel/win_tab1/list/content/slot4/item1_bt_merge"));
        EXPECT_EQ(s.eng.prefs.get_int("cnt_helmet4"), 1);
        EXPECT_EQ(s.eng.prefs.get_int("cnt_helmet5"), 2);
        auto* up = game::saveData::Instance();
        ASSERT_TRUE(up->compose);
        up->save = true;  // past the cool-down, as the exit dialog sends it
        ASSERT_EQ(up->save_item(), game::saveData::Asked::started);
        ASSERT_TRUE(s.run_until([] {
            auto* sd = game::saveData::Instance();
            return !sd || (!sd->busy() && sd->saveed);
        }));
    }
    {
        e2e::Start s(w);
        s.eng.prefs.set_int("cnt_helmet4", 0);
        s.eng.prefs.set_int("cnt_helmet5", 0);
        s.eng.prefs.set_int("has_helmet5", 0);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_int("cnt_helmet4"), 1);
        EXPECT_EQ(s.eng.prefs.get_int("cnt_helmet5"), 2);
        EXPECT_EQ(s.eng.prefs.get_int("has_helmet5"), 1);
        // The window shows the restored counts.
        auto* tc = game::tab_controler::Instance();
        ASSERT_NE(tc, nullptr);
        tc->click_tab(1);
        EXPECT_EQ(tc->item1_count[4]->text()->text, "2/5");
    }
}

}  // namespace
