// Refining end to end against the real stand-in server: attempts on the gun ladder, a craft, a
// refine level and a stone conversion made headless, uploaded, and restored by a fresh login
// exactly; the server's ledger refuses what it cannot pay even while the game believes it can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_start.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/alert_toast.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/growth/jr_system.hpp"
#include "game/growth/tab_make_item.hpp"
#include "server/server.hpp"

namespace {

// Every value refining, crafting and the refine levels change.
std::vector<std::string> refine_keys() {
    std::vector<std::string> k = {"jr_ticket", "enhence_stone", "enhence_pieace", "ruby",
                                  "iron_cnt",  "jr_point",      "jr_level1",      "jr_level2",
                                  "jr_level3", "has_helmet31"};
    for (int g = 41; g <= 48; ++g) k.push_back("has_gun" + std::to_string(g));
    return k;
}

std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

std::string value(engine::Prefs& p, const std::string& key) {
    return key == "ruby" ? p.get_text(key) : std::to_string(p.get_int(key));
}

TEST(RefineEndToEnd, RefiningCraftingLevelsAndStonesComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("제련왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, {{"has_gun40", "1"},
                              {"has_helmet30", "1"},
                              {"jr_ticket", "24"},
                              {"enhence_stone", "20"},
                              {"enhence_pieace", "1000"},
                              {"ruby", "10000"},
                              {"iron_cnt", "200"},
                              {"jr_point", "60"},
                              {"step", "600"}});
    }));

    std::vector<std::string> after;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
        auto& p = s.eng.prefs;
        auto* ge = game::game_enhence::Instance();
        ASSERT_NE(ge, nullptr);
        ge->click_bt(3);
        ASSERT_EQ(p.get_int("jr_ticket"), 24);
        // Three attempts on the gun: each a success or a failure, as the server rolled it.
        for (int i = 0; i < 3; ++i) {
            ge->enhence4_chk_item_enhence(0);
            ASSERT_TRUE(s.run_until([ge] { return !ge->check_enhence3; }));
        }
        EXPECT_EQ(p.get_int("jr_ticket"), 21);
        EXPECT_EQ(p.get_int("enhence_stone"), 14);
        EXPECT_EQ(p.get_text("ruby"), "7000");
        const int won = p.get_int("has_gun41") + p.get_int("has_gun42") + p.get_int("has_gun43");
        EXPECT_EQ(p.get_int("iron_cnt"), 200 + 3 - won);
        EXPECT_EQ(ge->jrStep, won);

        // A helmet of the first crafted grade for 200 scrap iron.
        ge->openMakeItemWindow();
        game::tab_make_item::Instance()->tab_item(1);
        ge->open_makeItem_2(0);
        ge->yes_makeItem();
        ASSERT_TRUE(s.run_until([&p] { return p.get_int("has_helmet31") == 1; }));
        EXPECT_EQ(p.get_int("iron_cnt"), 3 - won);
        EXPECT_EQ(ge->jrStep_helmet, 1);

        // The first refine level, then twenty stones into points.
        const int points = p.get_int("jr_point");
        ge->level_up_jr_lv(0);
        ASSERT_TRUE(s.run_until([&p] { return p.get_int("jr_level1") == 1; }));
        EXPECT_EQ(p.get_int("jr_point"), points - 50);
        game::jr_system::Instance()->try_make_jrpoint(1);
        ASSERT_TRUE(s.run_until([&p] { return p.get_int("jr_ticket") == 1; }));
        EXPECT_EQ(p.get_int("jr_point"), points - 50 + 35);
        ASSERT_TRUE(s.upload());
        for (const auto& k : refine_keys()) after.push_back(value(p, k));
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
        auto& p = s.eng.prefs;
        const auto keys = refine_keys();
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(value(p, keys[i]), after[i]) << keys[i];

        // The game believes it holds plenty; the ledger holds one refining stone and too little
        // iron for the next helmet.
        auto* ge = game::game_enhence::Instance();
        ge->click_bt(3);
        p.set_int("jr_ticket", 50);
        p.set_int("iron_cnt", 5000);
        ge->enhence4_chk_item_enhence(1);
        ASSERT_TRUE(s.run_until([ge] { return !ge->check_enhence3; }));
        EXPECT_EQ(p.get_int("jr_ticket"), 49);
        s.eng.advance(0.2);
        ge->enhence4_chk_item_enhence(1);
        ASSERT_TRUE(s.run_until([ge] { return !ge->check_enhence3; }));
        EXPECT_EQ(toast(), "제련석이 부족합니다.");
        EXPECT_EQ(p.get_int("jr_ticket"), 49);
        s.eng.advance(0.2);
        const int helmet_step = ge->jrStep_helmet, iron = p.get_int("iron_cnt");
        ge->openMakeItemWindow();
        game::tab_make_item::Instance()->tab_item(1);
        ge->open_makeItem_2(helmet_step);
        ge->yes_makeItem();
        ASSERT_TRUE(s.run_until([] { return toast() == "고철 덩어리가 부족합니다."; }));
        EXPECT_EQ(p.get_int("iron_cnt"), iron);
        EXPECT_EQ(ge->jrStep_helmet, helmet_step);
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_int("jr_ticket"), 0);
        EXPECT_EQ(s.eng.prefs.get_int("has_helmet33"), 0);
    }
}

}  // namespace
