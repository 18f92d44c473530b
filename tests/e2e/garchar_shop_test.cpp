// A gacha-point purchase end to end: bought in the real game against the stand-in server on
// loopback, and a fresh login that restores the points and the item.
#include <gtest/gtest.h>

#include "e2e/game_start.hpp"
#include "game/items/game_garchar_shop.hpp"
#include "game/items/tab_controler.hpp"

namespace {

TEST(GarcharShopEndToEnd, APurchaseIsRestoredByTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    int copies = 0;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("상점손님"));
        // Points from eleven drawn guns: 130 rubies pay for one 11-draw.
        s.eng.prefs.set_text("ruby", "130");
        ASSERT_TRUE(s.upload());
        s.eng.prefs.set_int("guide", 5);
        ASSERT_TRUE(s.press("grp_bottom/grp_bottom_tab/bt_tab3"));
        auto* tc = game::tab_controler::Instance();
        tc->bt_garcher2(3);
        ASSERT_TRUE(s.run_until([tc] { return !tc->isGacharing; }));
        ASSERT_EQ(s.eng.prefs.get_int("garchar_point"), 11);

        // The gun's grade 2 costs 12: one point short, the server refuses whatever the device says.
        auto* gs = game::game_garchar_shop::Instance();
        gs->openWin();
        ASSERT_TRUE(s.shown("game_garchar_shop/window_garchar_shop"));
        gs->click_tab(2);
        const int seconds = s.eng.prefs.get_int("cnt_gun2");
        s.eng.prefs.set_int("garchar_point", 500);  // a claim the server never heard of
        gs->buyItem(1);
        gs->gobuyItem();
        ASSERT_TRUE(s.run_until([gs] { return !gs->isBuying; }));
        EXPECT_EQ(s.eng.prefs.get_int("garchar_point"), 500) << "nopoint: nothing taken";
        EXPECT_EQ(s.eng.prefs.get_int("cnt_gun2"), seconds);

        // Grade 1 costs 10, granted and charged on both sides.
        s.eng.prefs.set_int("garchar_point", 11);
        copies = s.eng.prefs.get_int("cnt_gun1");
        gs->buyItem(0);
        gs->gobuyItem();
        ASSERT_TRUE(s.run_until([gs] { return !gs->isBuying; }));
        EXPECT_EQ(s.eng.prefs.get_int("garchar_point"), 1);
        EXPECT_EQ(s.eng.prefs.get_int("cnt_gun1"), copies + 1);
        EXPECT_EQ(s.eng.prefs.get_int("has_gun1"), 1);
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        // Nothing of it left on the device: the login alone brings it back.
        for (const char* k : {"garchar_point", "cnt_gun1", "has_gun1"}) s.eng.prefs.set_int(k, 0);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_int("garchar_point"), 1);
        EXPECT_EQ(s.eng.prefs.get_int("cnt_gun1"), copies + 1);
        EXPECT_EQ(s.eng.prefs.get_int("has_gun1"), 1);
    }
}

}  // namespace
