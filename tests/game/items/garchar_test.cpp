// The gacha draw in the main scene as the game builds it: the draw request's replies, the reveal's
// timeline on the scene clock, the auto-equip offer, the rate window and the unlock checks.
#include <gtest/gtest.h>

#include <string>

#include "common/data/garchar.hpp"
#include "engine/http.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/events.hpp"
#include "game/items/auto_equipment.hpp"
#include "game/items/garchar_lockChk.hpp"
#include "game/items/garchar_table.hpp"
#include "game/items/tab_controler.hpp"
#include "game/meta/tab_manager.hpp"

namespace {

using Fake = engine::FakeHttpTransport;
using game::tab_controler;

class Garchar : public battle_test::BattleTest {
protected:
    tab_controler* tc = nullptr;
    int guide_reports = 0;
    game::Subscription on_guide;

    void SetUp() override {
        begin();
        eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
        tc = tab_controler::Instance();
        ASSERT_NE(tc, nullptr);
        prefs.set_text("ruby", "100000");
        prefs.set_int("guide", 9);
        // Every kind open.
        prefs.set_int("step", 800);
        prefs.set_int("enhence5_lv", 300);
        prefs.set_int("enhence6_lv", 300);
        on_guide = game::events().on<game::GuideProgress>([this](const game::GuideProgress&) { ++guide_reports; });
    }
    // Presses the draw of size idx (1, 2, 3) of `kind`; the reply comes 0.1 s later, and the
    // clock stands right after it.
    void draw(int kind, int idx, const std::string& reply) {
        eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body(reply, 0.1));
        if (idx == 1) tc->bt_garcher1(kind);
        if (idx == 2) tc->bt_garcher2(kind);
        if (idx == 3) tc->bt_garcher3(kind);
        ASSERT_TRUE(tc->isGacharing);
        eng.advance(0.1);
    }
    void finish() {
        eng.advance(60);
        ASSERT_FALSE(tc->isGacharing);
    }
    int plays(engine::GameObject* fx) { return fx && fx->particle() ? fx->particle()->play_count : 0; }
    static std::string text(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    static engine::Color colour(engine::GameObject* o) { return o->image()->color; }
    // The system banner's text sits at child 0, 4.
    std::string system_banner() {
        engine::GameObject* t = toasts->img_system ? toasts->img_system->child(0) : nullptr;
        t = t ? t->child(4) : nullptr;
        return text(t);
    }
    std::string alert() { return text(game::alertMessage::Instance()->txt_alertMessage); }
};

TEST_F(Garchar, PricesAndCountersOfAnAcceptedDraw) {
    struct Case {
        int kind, idx;
        const char* ruby;
        const char* reply;
        const char* ruby_after;
        int count, point, ability, jjambab, drink;
    };
    const std::string eleven = "ok.3,3,12,1,5,9,2,2,30,4,8";
    std::string fifty_six = "ok.1";
    for (int i = 1; i < 56; ++i) fifty_six += "," + std::to_string(i % 9 + 1);
    const Case cases[] = {
        {6, 1, "100", "ok.4", "0", 1, 0, 1, 1, 0},
        {3, 1, "10", "ok.40", "0", 1, 1, 1, 0, 0},
        {7, 2, "1000", "ok.1,2,3,4,5,6,7,8,9,1,2", "0", 11, 0, 11, 0, 11},
        {4, 2, "150", eleven.c_str(), "50", 11, 11, 11, 0, 0},
        {3, 3, "500", fifty_six.c_str(), "0", 56, 56, 56, 0, 0},
        {7, 3, "5000", fifty_six.c_str(), "0", 56, 0, 56, 0, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " size " + std::to_string(c.idx));
        for (const char* k : {"garchar_count", "garchar_point", "ability", "jjambab", "energy_drink"}) prefs.set_int(k, 0);
        prefs.set_text("ruby", c.ruby);
        draw(c.kind, c.idx, c.reply);
        EXPECT_EQ(prefs.get_text("ruby"), c.ruby_after);
        EXPECT_EQ(prefs.get_int("garchar_count"), c.count);
        EXPECT_EQ(prefs.get_int("garchar_point"), c.point);
        EXPECT_EQ(prefs.get_int("ability"), c.ability);
        EXPECT_EQ(prefs.get_int("jjambab"), c.jjambab);
        EXPECT_EQ(prefs.get_int("energy_drink"), c.drink);
        finish();
    }
    // The grades in reply order, in the result slots.
    EXPECT_EQ(tc->reulst56[0], 1);
    EXPECT_EQ(tc->reulst56[55], 56 % 9 == 0 ? 9 : 55 % 9 + 1);
    prefs.set_text("ruby", "1000");
    draw(4, 2, eleven);
    EXPECT_EQ(tc->reulst11, (std::vector<int>{3, 3, 12, 1, 5, 9, 2, 2, 30, 4, 8}));
    finish();
    draw(3, 1, "ok.7");
    EXPECT_EQ(tc->reulst1, 7);
    finish();
}

TEST_F(Garchar, AReplyThatIsNotAWholeDrawAppliesNothing) {
    // Step 3 is the current one, far from done, so its reward never comes in between.
    prefs.set_int("guide", 3);
    prefs.set_int("guide_amount", -1000);
    const std::string ten = "ok.1,2,3,4,5,6,7,8,9,10";
    const std::string twelve = ten + ",11,12";
    struct Case {
        int kind, idx;
        std::string reply;
        bool failure_alert;  // else the short-of-rubies banner
    };
    const Case cases[] = {
        {3, 2, ten, true},      {3, 2, twelve, true},  {1, 1, "ok.31", true}, {3, 1, "ok.41", true},
        {6, 1, "ok.11", true},  {7, 1, "ok.10", true}, {3, 1, "ok.0", true},  {3, 1, "ok", true},
        {3, 1, "ok.x", true},   {3, 1, "ok.3.4", true}, {3, 1, "ok.3,", true}, {3, 1, "okay.3", true},
        {3, 1, "", true},       {3, 1, "false", false},
    };
    int reports = guide_reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const int amount = prefs.get_int("guide_amount");
        clear_banners();
        if (auto* t = toasts->img_system->child(0)->child(4)) t->text()->text.clear();
        game::alertMessage::Instance()->txt_alertMessage->text()->text.clear();
        draw(c.kind, c.idx, c.reply);
        EXPECT_FALSE(tc->isGacharing);
        EXPECT_TRUE(tc->bt_garchar_winClose->shown());
        EXPECT_EQ(prefs.get_text("ruby"), "100000");
        EXPECT_EQ(prefs.get_int("garchar_count"), 0);
        EXPECT_EQ(prefs.get_int("cnt_gun3"), 0);
        EXPECT_EQ(alert(), c.failure_alert ? "[알림]\n\n통신에 실패하였습니다." : "");
        EXPECT_EQ(system_banner(), c.failure_alert ? "" : "[경고]\n\n루비가 부족합니다.");
        // Every answered draw is guide step 3's action.
        EXPECT_EQ(guide_reports, ++reports);
        EXPECT_EQ(prefs.get_int("guide_amount"), amount + 1);
        tc->win_garcher_close();
    }
    // "dup": the state is reset and the guide does not move.
    const int amount = prefs.get_int("guide_amount");
    draw(3, 1, "dup");
    EXPECT_FALSE(tc->isGacharing);
    EXPECT_EQ(guide_reports, reports);
    EXPECT_EQ(prefs.get_int("guide_amount"), amount);
    EXPECT_EQ(prefs.get_int("guide"), 3);
}

TEST_F(Garchar, ABalanceBelowThePriceWhenTheReplyComesTakesNothingButGrants) {
    draw(3, 1, "ok.5");
    finish();
    eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body("ok.6", 0.1));
    prefs.set_text("ruby", "10");
    tc->bt_garcher1(3);
    prefs.set_text("ruby", "9");  // spent meanwhile
    eng.advance(0.1);
    finish();
    EXPECT_EQ(prefs.get_text("ruby"), "9");
    EXPECT_EQ(prefs.get_int("garchar_count"), 1);
    EXPECT_EQ(prefs.get_int("cnt_gun6"), 1);
}

TEST_F(Garchar, AOneDrawWaitsThenPausesForANewItem) {
    draw(3, 1, "ok.7");
    eng.advance(0.19);
    EXPECT_EQ(prefs.get_int("cnt_gun7"), 0);
    EXPECT_EQ(text(tc->txt_garcher1), "???");
    eng.advance(0.02);  // 0.21: the burst plays, the item still hidden
    EXPECT_EQ(plays(tc->garchar_effect1), 1);
    EXPECT_EQ(prefs.get_int("cnt_gun7"), 0);
    eng.advance(1.98);  // 2.19
    EXPECT_EQ(prefs.get_int("has_gun7"), 0);
    eng.advance(0.02);  // 2.21
    EXPECT_EQ(prefs.get_int("cnt_gun7"), 1);
    EXPECT_EQ(prefs.get_int("has_gun7"), 1);
    EXPECT_EQ(text(tc->txt_garcher1), "DDD");
    EXPECT_EQ(colour(tc->img_garcher1).r, 1);
    EXPECT_FALSE(tc->isGacharing);

    // Owned already: shown 0.2 s after the reply, no burst.
    draw(3, 1, "ok.7");
    eng.advance(0.21);
    EXPECT_EQ(prefs.get_int("cnt_gun7"), 2);
    EXPECT_EQ(plays(tc->garchar_effect1), 1);
    EXPECT_FALSE(tc->isGacharing);
}

TEST_F(Garchar, ElevenOwnedItemsComeFiftyMillisecondsApart) {
    for (int g = 1; g <= 5; ++g) {
        prefs.set_int("has_hand" + std::to_string(g), 1);
        prefs.set_int("cnt_hand" + std::to_string(g), 0);
    }
    draw(4, 2, "ok.1,2,3,4,5,1,2,3,4,5,5");
    // The first slot at once; the others 0.05 s apart, each granted as it is shown.
    auto granted = [&] {
        int n = 0;
        for (int g = 1; g <= 5; ++g) n += prefs.get_int("cnt_hand" + std::to_string(g));
        return n;
    };
    EXPECT_EQ(granted(), 1);
    for (int k = 2; k <= 11; ++k) {
        eng.advance(0.049);
        EXPECT_EQ(granted(), k - 1) << k;
        eng.advance(0.001);
        EXPECT_EQ(granted(), k) << k;
    }
    EXPECT_EQ(prefs.get_int("cnt_hand5"), 3);
    for (auto* fx : tc->garchar_effect11) EXPECT_EQ(plays(fx), 0);
    EXPECT_FALSE(tc->isGacharing);
    EXPECT_EQ(tc->nowGarcharCnt11, 0);
    EXPECT_EQ(tc->tab, 4);
}

TEST_F(Garchar, ANewGradeThreeTimesInFiftySixPausesOnce) {
    for (int g = 1; g <= 30; ++g) {
        prefs.set_int("has_foot" + std::to_string(g), g == 17 ? 0 : 1);
        prefs.set_int("cnt_foot" + std::to_string(g), 0);
    }
    std::string reply = "ok.";
    for (int i = 0; i < 56; ++i) reply += (i ? "," : "") + std::to_string(i == 10 || i == 20 || i == 40 ? 17 : 1);
    draw(5, 3, reply);
    // Ten slots 0.005 s apart, then the new grade's 0.35 s pause.
    eng.advance(10 * 0.005 + 0.34);
    EXPECT_EQ(prefs.get_int("cnt_foot1"), 10);
    EXPECT_EQ(prefs.get_int("has_foot17"), 0);
    eng.advance(0.02);
    EXPECT_EQ(prefs.get_int("cnt_foot17"), 1);
    eng.advance(1);
    EXPECT_FALSE(tc->isGacharing);
    EXPECT_EQ(prefs.get_int("cnt_foot17"), 3);
    EXPECT_EQ(prefs.get_int("cnt_foot1"), 53);
    int bursts = 0;
    for (auto* fx : tc->garchar_effect56) bursts += plays(fx);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(plays(tc->garchar_effect56[10]), 1);
    EXPECT_EQ(tc->nowGarcharCnt56, 0);
}

TEST_F(Garchar, SupplyAndFoodSlotsShowTheirEffectAndFrame) {
    for (int t = 1; t <= 10; ++t) prefs.set_int("supply" + std::to_string(t) + "_cnt", 1);
    draw(6, 2, "ok.1,5,10,4,6,2,3,7,8,9,1");
    finish();
    const auto& supply = game::data::tables().item_supply;
    EXPECT_EQ(text(tc->txt_garcher11[0]), "");
    EXPECT_EQ(text(tc->txt_effect_garcher11[1]), supply.row(0, 4).str_effect2);
    const engine::Color orange{1, 133.0f / 255, 0, 1}, red{1, 0, 0, 1}, yellow{1, 1, 146.0f / 255, 1};
    EXPECT_EQ(colour(tc->slot_garcher11[0]), orange);
    EXPECT_EQ(colour(tc->slot_garcher11[1]), red);
    EXPECT_EQ(colour(tc->slot_garcher11[2]), yellow);
    EXPECT_EQ(prefs.get_int("supply1_cnt"), 3);
    EXPECT_EQ(tc->tab, 6);
    EXPECT_FALSE(game::auto_equipment::Instance()->win_auto_equip->shown());

    // Food: the tier colour of its number, the effect text, the count.
    draw(7, 1, "ok.3");
    finish();
    EXPECT_EQ(text(tc->txt_effect_garcher1), game::data::tables().item_supply.row(1, 2).str_effect2);
    EXPECT_EQ(colour(tc->slot_garcher1), game::LVManaver::Instance()->garchar_color[0]);
    EXPECT_EQ(prefs.get_int("food3_cnt"), 1);
    EXPECT_FALSE(game::auto_equipment::Instance()->win_auto_equip->shown());
}

TEST_F(Garchar, AHelmetIsShownAtItsOwnHeight) {
    draw(1, 1, "ok.12");
    finish();
    EXPECT_EQ(tc->img_garcher1->rect.size.x, 130);
    EXPECT_EQ(tc->img_garcher1->rect.size.y, static_cast<float>(tc->itme1_height[11]));
    EXPECT_EQ(colour(tc->slot_garcher1), game::LVManaver::Instance()->garchar_color[1]);
}

TEST_F(Garchar, TheOfferComesOnlyForABetterDrawableItem) {
    auto* ae = game::auto_equipment::Instance();
    ASSERT_NE(ae, nullptr);
    EXPECT_EQ(prefs.get_int("auto_equip"), 1) << "on at a first start";
    EXPECT_EQ(ae->bt_auto_equip->image()->sprite, ae->spr_img[1]);
    prefs.set_int("e_helmet", 4);
    prefs.set_int("has_helmet31", 1);  // crafted: never counts
    draw(1, 1, "ok.3");
    finish();
    EXPECT_FALSE(ae->win_auto_equip->shown());
    draw(1, 1, "ok.12");
    finish();
    ASSERT_TRUE(ae->win_auto_equip->shown());
    ASSERT_TRUE(eng.input.press("Canvas/tab_controler/auto_equipment/win_auto_equip/panel/bt_ok"));
    EXPECT_EQ(prefs.get_int("e_helmet"), 11);
    EXPECT_FALSE(ae->win_auto_equip->shown());

    // The setting off: no offer, and an offer left open confirms nothing.
    ae->bt_auto_equipment();
    EXPECT_EQ(prefs.get_int("auto_equip"), 0);
    EXPECT_EQ(ae->bt_auto_equip->image()->sprite, ae->spr_img[0]);
    draw(1, 1, "ok.20");
    finish();
    EXPECT_FALSE(ae->win_auto_equip->shown());
    ae->click_autoEquipment();
    EXPECT_EQ(prefs.get_int("e_helmet"), 11);
    ae->bt_auto_equipment();
    EXPECT_EQ(prefs.get_int("auto_equip"), 1);
    // The confirm takes the open tab's kind: on the supply tab it does nothing.
    tc->click_tab(6);
    ae->click_autoEquipment();
    EXPECT_EQ(prefs.get_int("e_helmet"), 11);
    tc->click_tab(1);
    ae->click_autoEquipment();
    EXPECT_EQ(prefs.get_int("e_helmet"), 19);
    // The gun at its top drawable grade: nothing better.
    prefs.set_int("e_gun", 39);
    prefs.set_int("has_gun40", 1);
    prefs.set_int("has_gun41", 1);
    EXPECT_EQ(game::auto_equipment::best_item(3), 0);
}

TEST_F(Garchar, TheRateWindowShowsEveryGradeOfTheKind) {
    auto* gt = eng.scenes.find("Canvas/tab_controler/garchar_table")->get_component<game::garchar_table>();
    ASSERT_NE(gt, nullptr);
    auto rows_shown = [&] {
        int n = 0;
        for (auto* t : gt->txt_pro) n += t->shown() && t->parent()->shown() ? 1 : 0;
        return n;
    };
    draw(3, 1, "ok.1");
    finish();
    ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_garchar/panel/bt_garchar_pro_table"));
    ASSERT_TRUE(gt->window->shown());
    EXPECT_EQ(text(gt->txt_name), "총 뽑기 확률표");
    EXPECT_EQ(rows_shown(), 40);
    EXPECT_EQ(text(gt->txt_degree[0]), "[F 등급]");
    EXPECT_EQ(text(gt->txt_pro[0]), "9.75%");
    EXPECT_EQ(text(gt->txt_pro[7]), "4%");
    EXPECT_EQ(text(gt->txt_degree[39]), "[MMM+ 등급]");
    EXPECT_EQ(text(gt->txt_pro[39]), "0.0025%");
    gt->closeWindow();
    EXPECT_FALSE(gt->window->shown());
    gt->setTable(8);
    EXPECT_EQ(text(gt->txt_name), "대검 뽑기 확률표");
    EXPECT_EQ(rows_shown(), 30);
    EXPECT_EQ(text(gt->txt_pro[0]), "17.25%");
    EXPECT_EQ(text(gt->txt_pro[29]), "0.0025%");
    gt->setTable(9);
    EXPECT_EQ(text(gt->txt_name), "권총 뽑기 확률표");
}

TEST_F(Garchar, UnlockChecksAtTheirThresholds) {
    auto* lock = game::garchar_lockChk::Instance();
    auto* tm = game::tab_manager::Instance();
    struct Case {
        void (game::garchar_lockChk::*check)();
        const char* key;
        int locked, open;
        engine::GameObject* overlay;
        const char* toast;
    };
    const Case cases[] = {
        {&game::garchar_lockChk::helmetGarcharChk, "enhence6_lv", 299, 300, tm->garchar_lock_grp1,
         "관통 확률 LV300 달성 시 오픈"},
        {&game::garchar_lockChk::jjokkiGarcharChk, "enhence5_lv", 299, 300, tm->garchar_lock_grp2,
         "치명타 확률 LV300 달성 시 오픈"},
        {&game::garchar_lockChk::foodGarcharChk, "step", 350, 351, tm->garchar_lock_grp3, "스테이지 7-50 클리어 시 오픈"},
        {&game::garchar_lockChk::knifeGarcharChk, "step", 450, 451, tm->garchar_lock_grp4, "스테이지 9-50 클리어 시 오픈"},
        {&game::garchar_lockChk::smallGunGarcharChk, "step", 750, 751, tm->garchar_lock_grp5,
         "스테이지 15-50 클리어 시 오픈"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        c.overlay->set_active(true);
        prefs.set_int(c.key, c.locked);
        clear_banners();
        eng.advance(0.2);
        const auto refusals = heard("button_art1");
        (lock->*c.check)();
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(heard("button_art1"), refusals + 1);
        EXPECT_TRUE(c.overlay->shown());
        prefs.set_int(c.key, c.open);
        clear_banners();
        eng.advance(0.2);
        (lock->*c.check)();
        EXPECT_FALSE(c.overlay->shown());
        EXPECT_EQ(msg(), "");
        EXPECT_EQ(heard("button_art1"), refusals + 1);
    }
}

}  // namespace
