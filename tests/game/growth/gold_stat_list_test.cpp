// The gold stat list in the main scene as the game builds it: a purchase's price, discount, cap
// and gold shortage as a table; the row locks and their hints; the held button's one step a frame;
// guide reports; and a level counting in the damage model at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/device.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/saveData.hpp"
#include "game/meta/tab_manager.hpp"
#include "common/data/cell.hpp"
#include "game/core/numToStr.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using growth_test::GrowthTest;
using game::bottom_tab_enhence_list;

class GoldStats : public GrowthTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
    // A tap on row r's buy button, as a person makes it.
    void tap(int r) {
        hold(r);
        release();
    }
    // The same through the operations the button calls (for rows scrolled out of the view).
    void tap_ops(int r) {
        list->PointerDown(r);
        list->payTobuy(r);
        list->PointerUp(r);
    }
    void hold(int r) { eng.input.pointer_down(centre(list->obj_buy_button[static_cast<std::size_t>(r)])); }
    void release() { eng.input.pointer_up(eng.input.pointer_position()); }
};

// Four levels: row 0 costs 1000 a level, row 1 costs 15.
game::data::enhence small_table() {
    game::data::enhence t;
    t.sheets.push_back({"enhence", {}});
    for (int l = 1; l <= 4; ++l) {
        game::data::row::enhence r;
        r.step = l;
        r.atk = 10.0 * l;
        r.price_atk = 1000;
        r.price_cri = 15;
        r.enhence_name = "stat";
        t.sheets[0].list.push_back(r);
    }
    return t;
}

TEST_F(GoldStats, APurchaseAsATable) {
    const auto table = small_table();
    list->en_table = &table;
    list->enhenceLvMax[0] = 3;
    struct Case {
        const char* what;
        int row, level, supply10;
        const char* gold;
        int want_level;
        const char* want_gold;
        const char* toast;  // null: none
        const char* flash;
    };
    const Case cases[] = {
        {"gold equal to the price", 0, 1, 0, "1000", 2, "0", nullptr, "LEVEL UP"},
        {"one gold short", 0, 1, 0, "999", 1, "999", "골드가 부족합니다.", ""},
        {"100 supply-10 items take 70 %", 0, 1, 100, "300", 2, "0", nullptr, "LEVEL UP"},
        {"15 gold at 100 items: the discount is truncated", 1, 1, 100, "5", 2, "0", nullptr, "LEVEL UP"},
        {"more than 100 items take no more", 0, 1, 250, "1000", 2, "700", nullptr, "LEVEL UP"},
        {"a broken count takes nothing off", 0, 1, -40, "1000", 2, "0", nullptr, "LEVEL UP"},
        {"at the cap", 0, 3, 0, "5000", 3, "5000", "이미 최고 단계입니다.", "MAX"},
        {"past the table's end, below the cap", 1, 4, 0, "5000", 4, "5000", "이미 최고 단계입니다.", "MAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.set_int("enhence" + std::to_string(c.row + 1) + "_lv", c.level);
        prefs.set_int("supply10_cnt", c.supply10);
        prefs.set_text("gold", c.gold);
        clear_banners();
        list->set_enhence_init();
        tap(c.row);
        EXPECT_EQ(level(c.row), c.want_level);
        EXPECT_EQ(prefs.get_text("gold"), c.want_gold);
        EXPECT_EQ(msg(), c.toast ? c.toast : "");
        EXPECT_EQ(text(list->txt_levelup[static_cast<std::size_t>(c.row)]), c.flash);
        pause();
    }
    // Row 1 stays drawn at the top it reached.
    EXPECT_EQ(text(list->obj_price_txt[1]), "MAX");
}

TEST_F(GoldStats, RowsShowTheirValuesLocksAndCaps) {
    prefs.set_int("enhence1_lv", 12);
    prefs.set_int("enhence5_lv", 999);
    list->set_enhence_init();
    const auto& t = *list->en_table;
    EXPECT_EQ(text(list->obj_weapon_name_txt[0]), t.row(0).enhence_name);
    EXPECT_EQ(text(list->obj_weapon_lv_txt[0]), "Lv.12");
    EXPECT_EQ(text(list->obj_now_lv_txt[0]), game::numToStr::format(game::data::to_big(t.row(11).atk)));
    EXPECT_EQ(text(list->obj_next_lv_txt[0]), "공격력 +" + game::numToStr::format(game::data::to_big(t.row(12).atk)));
    EXPECT_EQ(text(list->obj_now_pro_txt[0]), "강화 확률 : " + game::numToStr::general(t.row(11).pro_atk) + "%");
    EXPECT_EQ(text(list->obj_now_lv_txt[1]), "공격력의 x" + game::numToStr::general(t.row(0).cri) + "배");

    // Row 2 opens with the critical chance at its cap; until then its overlay hides the button and
    // both texts are empty, but the price stays.
    EXPECT_TRUE(list->obj_lock[0]->shown());
    EXPECT_EQ(text(list->obj_now_lv_txt[2]), "");
    EXPECT_EQ(text(list->obj_next_lv_txt[2]), "");
    EXPECT_FALSE(list->obj_buy_button[2]->shown());
    EXPECT_FALSE(text(list->obj_price_txt[2]).empty());
    // The other locked rows give their hints.
    EXPECT_EQ(text(list->obj_next_lv_txt[3]), "관통 확률 100% 달성 시 오픈");
    EXPECT_EQ(text(list->obj_next_lv_txt[5]), "치명타 확률 100% 달성 시 오픈");
    EXPECT_EQ(text(list->obj_next_lv_txt[6]), "관통 확률 100% 달성 시 오픈");
    EXPECT_EQ(text(list->obj_next_lv_txt[7]), "헤드샷 확률 100% 달성 시 오픈");
    EXPECT_EQ(text(list->obj_next_lv_txt[8]), "헤드샷 확률 100% 달성 시 오픈");

    // The last level of the critical chance reaches its cap: rows 2 and 5 open.
    prefs.set_text("gold", "999999999999999999999999");
    tap_ops(4);
    EXPECT_EQ(level(4), 1000);
    EXPECT_FALSE(list->obj_lock[0]->shown());
    EXPECT_FALSE(list->obj_lock[2]->shown());
    EXPECT_TRUE(list->obj_buy_button[2]->shown());
    EXPECT_EQ(text(list->obj_now_pro_txt[2]), "강화 확률 : " + game::numToStr::general(t.row(0).pro_pass) + "%");
    // Row 4 at its cap: MAX in red, the value reached, the button still there.
    EXPECT_EQ(text(list->obj_now_lv_txt[4]), "MAX");
    EXPECT_EQ(text(list->obj_next_lv_txt[4]), "치명타 확률 " + game::numToStr::general(t.row(999).cri_pro) + "%");
    EXPECT_EQ(text(list->obj_price_txt[4]), "MAX");
    EXPECT_EQ(list->obj_price_txt[4]->text()->color, engine::Color::rgba8(255, 69, 69, 255));
    EXPECT_TRUE(list->obj_buy_button[4]->shown());

    // Row 0 at its cap shows the attack reached with its label.
    prefs.set_int("enhence1_lv", 35000);
    list->set_enhence_init();
    EXPECT_EQ(text(list->obj_next_lv_txt[0]), "공격력 +" + game::numToStr::format(game::data::to_big(t.row(34999).atk)));
}

TEST_F(GoldStats, APurchaseRedrawsEveryRowWhoseValuesMovedSinceItWasDrawn) {
    auto table = small_table();
    for (auto& r : table.sheets[0].list) r.price_pass = 1000;
    list->en_table = &table;
    prefs.set_text("gold", "999999");
    list->set_enhence_init();
    EXPECT_EQ(text(list->obj_price_txt[1]), "15");
    EXPECT_EQ(text(list->obj_price_txt[2]), "1000");
    // Changed behind the list's back: the discount items (every price), and row 1's level.
    prefs.set_int("supply10_cnt", 100);
    prefs.set_int("enhence2_lv", 3);
    tap(0);
    ASSERT_EQ(level(0), 2);
    EXPECT_EQ(text(list->obj_weapon_lv_txt[0]), "Lv.2");
    EXPECT_EQ(text(list->obj_price_txt[0]), "300");
    EXPECT_EQ(text(list->obj_weapon_lv_txt[1]), "Lv.3");
    EXPECT_EQ(text(list->obj_price_txt[1]), "5");
    EXPECT_EQ(text(list->obj_price_txt[2]), "300");
    // A cap lowered since the last drawing shows at the next purchase too.
    list->enhenceLvMax[1] = 3;
    pause();
    tap(0);
    EXPECT_EQ(text(list->obj_price_txt[1]), "MAX");
}

TEST_F(GoldStats, AStoreReplacedBehindTheListCountsAtTheNextLook) {
    auto table = small_table();
    for (auto& r : table.sheets[0].list) r.pro_atk = 50;
    list->en_table = &table;
    prefs.set_text("gold", "999999");
    list->set_enhence_init();
    tap_ops(0);
    tap_ops(0);
    ASSERT_EQ(list->level(0), 3);
    // A login brings an older account back, the whole store at once: a lower level and the
    // discount items.
    auto entries = prefs.entries();
    entries["enhence1_lv"] = std::int32_t{1};
    entries["supply10_cnt"] = std::int32_t{100};
    prefs.replace_all(entries);
    EXPECT_EQ(list->level(0), 1);
    EXPECT_EQ(list->price(0), engine::BigInt(300));
    pause();
    tap_ops(0);
    EXPECT_EQ(level(0), 2);
    EXPECT_EQ(prefs.get_text("gold"), "997699");
    // The row shows the level it went back to, not the one it had been drawn at.
    auto atk = [&](int row) { return game::numToStr::format(game::data::to_big(table.row(row).atk)); };
    EXPECT_EQ(text(list->obj_weapon_lv_txt[0]), "Lv.2");
    EXPECT_EQ(text(list->obj_now_lv_txt[0]), atk(1));
    EXPECT_EQ(text(list->obj_next_lv_txt[0]), "공격력 +" + atk(2));
    EXPECT_EQ(text(list->obj_now_pro_txt[0]), "강화 확률 : 50%");
    EXPECT_EQ(text(list->obj_price_txt[0]), "300");
}

TEST_F(GoldStats, AHeldButtonBuysOnceAFrameUntilReleased) {
    prefs.set_text("gold", "999999999999999999999999");
    const double t0 = eng.now();
    hold(0);
    // The press buys at once and holds the bottom tabs.
    EXPECT_EQ(level(0), 2);
    EXPECT_TRUE(list->bool_btDown);
    for (int f = 1; f <= 30; ++f) {
        eng.step_frame();
        EXPECT_EQ(level(0), 2 + f) << "frame " << f;
    }
    EXPECT_NEAR(eng.now() - t0, 30.0 / 60.0, 1.0 / 60.0);
    // The bottom tabs refuse to switch meanwhile.
    auto* tm = game::tab_manager::Instance();
    tm->tab(game::tab_manager::kShop);
    EXPECT_EQ(tm->int_nowtab, game::tab_manager::kEnhence);
    release();
    EXPECT_FALSE(list->bool_btDown);
    const int after = level(0);
    eng.advance(1);
    EXPECT_EQ(level(0), after);

    // A tab changed all the same ends the chain once the step under way has bought.
    hold(0);
    eng.step_frame();
    const int held = level(0);
    tm->int_nowtab = game::tab_manager::kShop;
    eng.advance(0.5);
    EXPECT_EQ(level(0), held);
    release();
    tm->int_nowtab = game::tab_manager::kEnhence;

    // Offline: the alert, one level, no repeat.
    eng.device().set_network_reachable(false);
    const int offline = level(0);
    hold(0);
    EXPECT_FALSE(list->bool_btDown);
    eng.advance(0.5);
    release();
    EXPECT_EQ(level(0), offline + 1);

    // A press while another bottom tab is shown only marks the state for the upload.
    eng.device().set_network_reachable(true);
    tm->int_nowtab = game::tab_manager::kShop;
    game::saveData::Instance()->compose = false;
    list->payTobuy(0);
    EXPECT_EQ(level(0), offline + 1);
    EXPECT_TRUE(game::saveData::Instance()->compose);
}

TEST_F(GoldStats, GuideStepsCountPressesAtTheCapButNotAShortage) {
    prefs.set_int("guide", 0);
    prefs.set_int("guide_amount", 0);
    prefs.set_int("enhence1_lv", 34999);
    prefs.set_text("gold", "0");
    tap(0);
    EXPECT_EQ(prefs.get_int("guide_amount"), 0);
    EXPECT_EQ(prefs.get_int("guide"), 0);
    pause();
    // At the cap the press still counts, and step 0 ends with attack at its cap.
    prefs.set_int("enhence1_lv", 35000);
    tap(0);
    EXPECT_EQ(prefs.get_int("guide"), 1);
    pause();
    // Step 6 counts critical-hit levels, not attack ones.
    prefs.set_int("guide", 6);
    prefs.set_int("guide_amount", 0);
    prefs.set_text("gold", "999999999999");
    prefs.set_int("enhence1_lv", 5);
    tap(0);
    EXPECT_EQ(prefs.get_int("guide_amount"), 0);
    tap(1);
    EXPECT_EQ(prefs.get_int("guide_amount"), 1);
}

TEST_F(GoldStats, ALevelCountsInTheDamageModelAtOnce) {
    auto* sm = game::spec_manager::Instance();
    const auto& t = *list->en_table;
    // With nothing else bought, the attack is the stat's value and the first gun's percent on it.
    const engine::BigInt gun = game::data::to_big(sm->itemTb_edit->row(0).gun);
    auto attack = [&](int level) {
        engine::BigInt v = game::data::to_big(t.row(level - 1).atk);
        return v + v * gun / engine::BigInt(100);
    };
    EXPECT_EQ(sm->getDamage(), attack(1));
    prefs.set_text("gold", "1000000");
    tap(0);
    EXPECT_EQ(sm->getDamage(), attack(2));
}

}  // namespace
