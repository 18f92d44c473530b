// The collection register and the growth level end to end against the real stand-in server: an
// entry registered and ten levels claimed headless, the eleventh refused by the server's record
// whatever the game claims, then an upload, and a fresh login restores the registration count,
// "char_lv", the rubies and the mileage.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/collection/collection.hpp"
#include "game/core/alert_toast.hpp"
#include "game/growth/LvUP_system.hpp"
#include "server/server.hpp"

namespace {

std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

TEST(CollectionLevelEndToEnd, RegistrationLevelsAndMileageComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("수집왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    // Far enough for levels 1 to 10 (level L asks for step 20 L and attack level 50 L), and the
    // five helmets of the register's first entry.
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, {{"step", "400"},
                              {"enhence1_lv", "500"},
                              {"ruby", "0"},
                              {"mile", "30"},
                              {"cnt_helmet1", "2"},
                              {"cnt_helmet2", "2"},
                              {"cnt_helmet3", "1"}});
    }));
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;  // no kill moves the rubies
        auto& p = s.eng.prefs;
        ASSERT_EQ(p.get_int("enhence1_lv"), 500);

        auto* reg = game::collection::Instance();
        reg->tab_coll_degre(0);
        reg->bt_regist(1);
        reg->ok_regist();
        EXPECT_EQ(p.get_int("collect_1"), 1);
        EXPECT_EQ(p.get_int("cnt_helmet1"), 0);

        // Opening asks the server for the level: 0 so far, whatever the game held.
        p.set_int("char_lv", 5);
        ASSERT_TRUE(s.press("grp_battle/bt_level"));
        ASSERT_TRUE(s.run_until([&] { return p.get_int("char_lv") == 0; }));
        EXPECT_TRUE(game::LvUP_system::Instance()->contents[0]->child(3)->shown());
        s.eng.advance(0.2);
        for (int l = 1; l <= 10; ++l) {
            ASSERT_TRUE(s.press("win_level/panel/bt_lvup"));
            ASSERT_TRUE(s.run_until([&] { return p.get_int("char_lv") == l; })) << l << " " << toast();
            ASSERT_TRUE(s.press("win_win_rwd/panel/bt_ok"));
            s.eng.advance(0.2);
        }
        EXPECT_EQ(p.get_text("ruby"), std::to_string(50 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9)));
        EXPECT_EQ(p.get_text("mile"), "1030");

        // The game claims far more; the server's record stops at level 10.
        p.set_int("char_lv", 40);
        ASSERT_TRUE(s.press("win_level/panel/bt_lvup"));
        ASSERT_TRUE(s.run_until([] { return toast() == "성장 조건에 도달하지 못하였습니다."; }));
        EXPECT_EQ(p.get_int("char_lv"), 40);
        // Opening again takes the server's level.
        ASSERT_TRUE(s.press("win_level/panel/bt_close"));
        ASSERT_TRUE(s.press("grp_battle/bt_level"));
        ASSERT_TRUE(s.run_until([&] { return p.get_int("char_lv") == 10; }));
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        EXPECT_EQ(p.get_int("collect_1"), 1);
        EXPECT_EQ(p.get_int("char_lv"), 10);
        EXPECT_EQ(p.get_text("mile"), "1030");
        EXPECT_EQ(p.get_text("ruby"), "2250");
        EXPECT_EQ(p.get_int("cnt_helmet1"), 0);
    }
}

}  // namespace
