// A gacha draw end to end: eleven guns drawn in the real game against the stand-in server on
// loopback, revealed, uploaded, and a fresh login that restores every count and the rubies.
#include <gtest/gtest.h>

#include <map>

#include "e2e/game_start.hpp"
#include "game/items/tab_controler.hpp"

namespace {

// Every value the draw and its reveal change, as the game's store holds it.
std::map<std::string, std::string> drawn_state(engine::Engine& eng) {
    std::map<std::string, std::string> v;
    v["ruby"] = eng.prefs.get_text("ruby");
    for (const char* k : {"garchar_count", "garchar_point", "ability", "jjambab", "energy_drink"})
        v[k] = std::to_string(eng.prefs.get_int(k));
    for (int g = 1; g <= 40; ++g)
        for (const char* p : {"cnt_gun", "has_gun"}) v[p + std::to_string(g)] = std::to_string(eng.prefs.get_int(p + std::to_string(g)));
    for (int t = 1; t <= 10; ++t) v["supply" + std::to_string(t) + "_cnt"] = std::to_string(eng.prefs.get_int("supply" + std::to_string(t) + "_cnt"));
    return v;
}

TEST(GarcharEndToEnd, ElevenDrawnAreRestoredByTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::map<std::string, std::string> after;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("뽑기왕"));
        // Rubies the server learns of with the upload, as it learns of those of missions and guides.
        s.eng.prefs.set_text("ruby", "130");
        s.eng.prefs.set_int("supply2_cnt", 7);  // a drop's supplies reach the server with the draw
        ASSERT_TRUE(s.upload());
        s.eng.prefs.set_int("guide", 5);  // past the draw's guide step: no guide reward in between
        ASSERT_TRUE(s.press("grp_bottom/grp_bottom_tab/bt_tab3"));
        ASSERT_TRUE(s.shown("tab_controler/win_garchar_menu"));
        ASSERT_TRUE(s.press("tab_controler/win_garchar_menu/panel/list/content/row3/bt_garcher2"));
        auto* tc = game::tab_controler::Instance();
        ASSERT_TRUE(tc->isGacharing);
        ASSERT_TRUE(s.run_until([tc] { return !tc->isGacharing; }));
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), "30");
        EXPECT_EQ(s.eng.prefs.get_int("garchar_count"), 11);
        int copies = 0;
        for (int g = 1; g <= 40; ++g) copies += s.eng.prefs.get_int("cnt_gun" + std::to_string(g));
        EXPECT_EQ(copies, 11 + 1);  // and the first start's gun
        EXPECT_EQ(tc->tab, 3);
        after = drawn_state(s.eng);
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        // Nothing of it left on the device: the login alone brings it back.
        for (const auto& [k, v] : after) {
            if (k == "ruby")
                s.eng.prefs.set_text(k, "0");
            else
                s.eng.prefs.set_int(k, 0);
        }
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(drawn_state(s.eng), after);
        // A second draw the server's own 30 rubies pay for, though the device claims more.
        s.eng.prefs.set_text("ruby", "500");
        game::saveData::Instance()->compose = false;  // no upload of the claim first
        auto* tc = game::tab_controler::Instance();
        tc->bt_garcher2(3);
        ASSERT_TRUE(s.run_until([tc] { return !tc->isGacharing; }));
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), "500") << "refused: nothing taken";
        EXPECT_EQ(s.eng.prefs.get_int("garchar_count"), 11);
    }
}

}  // namespace
