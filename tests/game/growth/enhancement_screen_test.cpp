// The enhancement screen and its ability cards in the main scene as the game builds it: the stage
// locks of tabs 1 to 3, the tab kept by a locked press, the counters, the request's exact form,
// the card checks in their order, every reply of the ability script with its toast, and the
// price taken only after "ok".
#include <gtest/gtest.h>

#include <string>

#include "common/growth/ability_cards.hpp"
#include "engine/base/md5.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/loading_server.hpp"
#include "game/growth/special_enhence.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using growth_test::Fake;
using growth_test::GrowthTest;

constexpr const char* kScript = "zelk_chk_ability_ver7.php";

class Screen : public GrowthTest {
protected:
    // A fatal assertion inside start() would only return from start(). The macro passes it on, so
    // SetUp stops too and gtest skips the test body instead of running it without a scene.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
    bool page(int p) { return ge->enhence_window[static_cast<std::size_t>(p)]->shown(); }
};

TEST_F(Screen, TabsOpenByStageAndALockedPressKeepsTheChoice) {
    struct Case {
        int tab, bound;
        const char* toast;
        // A pointer to member lets each row name its own lock field; it is read from the live
        // screen as ge->*c.lock.
        engine::GameObject* game::game_enhence::*lock;
    };
    const Case cases[] = {{1, 310, "스테이지 7-10을 클리어하세요.", &game::game_enhence::bt_lock1},
                          {2, 350, "스테이지 7-50을 클리어하세요.", &game::game_enhence::bt_lock2},
                          {3, 500, "스테이지 10-50을 클리어하세요.", &game::game_enhence::bt_lock3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // The bound itself is still locked: step 310 refuses tab 1 and step 311 opens it. Each row
        // tests both sides.
        prefs.set_int("step", c.bound);
        ge->setInit();
        EXPECT_TRUE((ge->*c.lock)->shown());
        clear_banners();
        ge->click_bt(c.tab);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_TRUE(page(0));
        EXPECT_FALSE(page(c.tab));
        // A refused press still stores its tab, so the choice and the page on view differ here:
        // page 0 shows while now_enhence_tab is already c.tab.
        EXPECT_EQ(ge->now_enhence_tab, c.tab);
        pause();
        prefs.set_int("step", c.bound + 1);
        clear_banners();
        ge->click_bt(c.tab);
        EXPECT_EQ(msg(), "");
        EXPECT_FALSE((ge->*c.lock)->shown());
        EXPECT_TRUE(page(c.tab));
        EXPECT_FALSE(page(0));
        pause();
    }
    // Tab 4 only says it is not ready; setInit shows tab 0 and keeps the choice.
    ge->click_bt(4);
    EXPECT_EQ(msg(), "장비 초월은 준비 중입니다.");
    // Unlike a locked tab, tab 4 does not store its number: 3 is left over from the last row of
    // the loop.
    EXPECT_EQ(ge->now_enhence_tab, 3);
    EXPECT_TRUE(page(3));
    ge->setInit();
    EXPECT_TRUE(page(0));
    EXPECT_EQ(ge->now_enhence_tab, 3);
    ge->click_bt(0);
    EXPECT_EQ(ge->now_enhence_tab, 0);
}

TEST_F(Screen, CountersKeepTheirTextUntilTheNextTabSwitch) {
    // 600 lies above all three stage bounds, so every tab used here opens.
    prefs.set_int("step", 600);
    prefs.set_int("ability", 250);
    prefs.set_int("jr_point", 7);
    ge->click_bt(1);
    EXPECT_EQ(text(ge->txt_item_cnt1), "250");
    ge->click_bt(3);
    EXPECT_EQ(text(ge->txt_item_cnt4_5), "7");
    prefs.set_int("ability", 300);
    // setInit leaves this counter alone, so 250 stays on view although the store holds 300. Only
    // the click_bt below reads the new value.
    ge->setInit();
    EXPECT_EQ(text(ge->txt_item_cnt1), "250");
    ge->click_bt(1);
    EXPECT_EQ(text(ge->txt_item_cnt1), "300");
    // The materials pop-up.
    prefs.set_int("jjambab", 12);
    prefs.set_int("energy_drink", 3);
    auto* sp = game::special_enhence::Instance();
    sp->openWindow_popup();
    EXPECT_TRUE(sp->win_popup_sp_en->shown());
    EXPECT_EQ(text(sp->txt_my_ability), "300 어빌리티 포인트");
    EXPECT_EQ(text(sp->txt_my_jjambab), "12 짬밥 포인트");
    EXPECT_EQ(text(sp->txt_my_drink), "에너지 드링크 3개");
    sp->closeWindow_popup();
    EXPECT_FALSE(sp->win_popup_sp_en->shown());
}

class Cards : public Screen {
protected:
    // The store is filled before the base SetUp starts the scene, so whatever the start reads is
    // already in place. Step 400 is above the cards' bound of 310, and a test that wants a
    // shortage lowers the amount itself.
    void SetUp() override {
        prefs.set_int("step", 400);
        prefs.set_int("ability", 500);
        prefs.set_int("jjambab", 1000);
        prefs.set_int("energy_drink", 1000);
        prefs.set_text("ruby", "100000");
        prefs.set_text("gold", "100000000");
        Screen::SetUp();
    }
    void press(int card) {
        using G = game::game_enhence;
        // The index is the card number, 0 to 14. Cards 4 to 8 have an operation each and the
        // others share enhence2_chk_ability, which tells them apart by the number it is passed. A
        // card added or moved must keep its place here.
        static constexpr void (G::*kOps[15])(int) = {
            &G::enhence2_chk_ability,  &G::enhence2_chk_ability,  &G::enhence2_chk_ability, &G::enhence2_chk_ability,
            &G::enhence2_chk_jjambab,  &G::enhence2_chk_jjambab2, &G::enhence2_chk_jjambab3, &G::enhence2_chk_drink1,
            &G::enhence2_chk_drink2,   &G::enhence2_chk_ability,  &G::enhence2_chk_ability, &G::enhence2_chk_ability,
            &G::enhence2_chk_ability,  &G::enhence2_chk_ability,  &G::enhence2_chk_ability};
        // Old banners go first, so that msg() afterwards speaks for this press alone.
        clear_banners();
        (ge->*kOps[card])(card);
    }
    std::size_t sent() { return fake->requests_to(kScript).size(); }
};

TEST_F(Cards, TheRequestTakesTheSharedForm) {
    // The space and the ampersand show where escaping applies: the query carries 100%20000 and
    // a%26b, but Key is the MD5 of the raw ruby text followed by the gid, "100 000" + "g123".
    // Hashing the escaped text would give another key.
    prefs.set_text("ruby", "100 000");
    prefs.set_text("login_code", "a&b");
    fake->reply(kScript, Fake::body("no"));
    press(3);
    ASSERT_EQ(sent(), 1u);
    EXPECT_TRUE(game::loading_server::Instance()->win_loading->shown());
    EXPECT_EQ(fake->requests_to(kScript)[0], "http://127.0.0.1:9/zelk/zelk_chk_ability_ver7.php?gid=g123&ruby=100%20000&Key=" +
                                                 engine::md5_hex("100 000g123") + "&login_code=a%26b&enhence_num=3");
    eng.advance(0.1);
    EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown());
}

TEST_F(Cards, EveryReplyWithItsToast) {
    struct Case {
        int card;
        const char* reply;
        const char* toast;
        bool raised;
    };
    // Text after a dot is accepted behind "ok" and "nojjam" but not behind "no": "no.x" gets the
    // general error. A plain "no" is worded by the card, jjambab for card 4 and ability for cards
    // 0 and 7.
    const Case cases[] = {
        {0, "ok", "", true},
        {0, "ok.7.x", "", true},
        {0, "no", "어빌리티가 부족합니다.", false},
        {4, "no", "짬밥이 부족합니다.", false},
        {7, "no", "어빌리티가 부족합니다.", false},
        {0, "no.x", "[ERROR] 재접속 후 시도 바랍니다.", false},
        {5, "noruby", "루비가 부족합니다.", false},
        {5, "nojjam.1", "짬밥이 부족합니다.", false},
        {8, "nodrink", "드링크가 부족합니다.", false},
        {0, "", "[ERROR] 재접속 후 시도 바랍니다.", false},
        {0, "refused", "[ERROR] 재접속 후 시도 바랍니다.", false},
    };
    const auto& table = game::growth::kAbilityCardTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " for card " + std::to_string(c.card));
        const auto& card = table[static_cast<std::size_t>(c.card)];
        // Read afresh for each row, because the accepted rows before it have already raised levels
        // and spent material.
        const int level = prefs.get_int(std::string(card.level.name()));
        const int material = prefs.get_int(std::string(card.material.name()));
        const std::string ruby = prefs.get_text("ruby");
        fake->reply(kScript, Fake::body(c.reply));
        press(c.card);
        // The flag is up from the press until the reply has been handled, whether the reply grants
        // or refuses. Left up, it would keep every later card out.
        EXPECT_TRUE(ge->check_enhence);
        eng.advance(0.05);
        EXPECT_FALSE(ge->check_enhence);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(prefs.get_int(std::string(card.level.name())), level + (c.raised ? 1 : 0));
        EXPECT_EQ(prefs.get_int(std::string(card.material.name())), material - (c.raised ? card.amount : 0));
        if (!c.raised) {
            EXPECT_EQ(prefs.get_text("ruby"), ruby);
        }
        // A refusal by the server shows no flash.
        if (!c.raised) {
            EXPECT_FALSE(ge->obj_levelup[static_cast<std::size_t>(c.card)]->shown());
        }
        pause();
    }
    // "dup": nothing applied, and the scene goes.
    const int before = prefs.get_int("ability_atk");
    fake->reply(kScript, Fake::body("dup"));
    press(0);
    eng.advance(0.5);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
    EXPECT_EQ(prefs.get_int("ability_atk"), before);
}

TEST_F(Cards, ChecksRefuseInTheirOrderAndSendNothing) {
    // Every card waits for stage 7-10.
    prefs.set_int("step", 310);
    for (int card = 0; card < 15; ++card) {
        press(card);
        EXPECT_EQ(msg(), "스테이지 7-10을 클리어하세요.") << card;
    }
    EXPECT_TRUE(ge->bt_lock1->shown());
    // A refusal made on the device does show the flash object, unlike a refusal that comes back
    // from the server.
    EXPECT_TRUE(ge->obj_levelup[0]->shown());
    pause();
    prefs.set_int("step", 311);
    // Card 6: jjambab first, then the tiger level.
    prefs.set_int("jjambab", 700);
    prefs.set_text("ruby", "20000");
    prefs.set_int("jjam_tiger", 3);
    press(6);
    EXPECT_EQ(msg(), "짬밥이 부족합니다.");
    prefs.set_int("jjambab", 800);
    press(6);
    EXPECT_EQ(msg(), "짬 타이거 레벨 5에 오픈됩니다.");
    // The tiger level is still 3, so getting the ruby toast here proves that rubies are checked
    // before the tiger level.
    prefs.set_text("ruby", "9999");
    press(6);
    EXPECT_EQ(msg(), "루비가 부족합니다.");
    // One below the price of 100, the nearest amount that must be refused.
    prefs.set_int("ability", 99);
    press(0);
    EXPECT_EQ(msg(), "어빌리티가 부족합니다.");
    prefs.set_int("energy_drink", 99);
    press(7);
    EXPECT_EQ(msg(), "드링크가 부족합니다.");
    prefs.set_text("gold", "1");
    press(4);
    EXPECT_EQ(msg(), "골드가 부족합니다.");
    // The count runs over the whole test, so a single zero covers every press above.
    EXPECT_EQ(sent(), 0u);
}

TEST_F(Cards, TheJjambabCardPaysItsLevelsRowAndShowsTheNext) {
    prefs.set_int("jjambab_lv", 3);
    ge->setInit();
    // The price is looked up by the current level: level 3 pays row 3, and once raised the card
    // shows row 4. The result is dereferenced, so the row must exist.
    auto price = [&](int row) { return *ge->jjambab_price(row); };
    EXPECT_EQ(text(ge->txt_price_jjambab), game::numToStr::format(price(3)));
    EXPECT_EQ(text(ge->txt_nowEffect[4]), "짬밥 공격력 +600%");
    const engine::BigInt gold = engine::BigInt::parse(prefs.get_text("gold")).value();
    fake->reply(kScript, Fake::body("ok"));
    press(4);
    eng.advance(0.05);
    EXPECT_EQ(prefs.get_int("jjambab_lv"), 4);
    EXPECT_EQ(prefs.get_text("gold"), (gold - price(3)).str());
    EXPECT_EQ(prefs.get_int("jjambab"), 900);
    EXPECT_EQ(text(ge->obj_price_txt[4]), "LV.4");
    // 200% a level: 600% at level 3, 800% at level 4. The text written after a purchase has a
    // space behind the plus sign and the one drawn by setInit has none; both are compared
    // literally.
    EXPECT_EQ(text(ge->txt_nowEffect[4]), "짬밥 공격력 + 800%");
    EXPECT_EQ(text(ge->txt_price_jjambab), game::numToStr::format(price(4)));
    EXPECT_EQ(text(ge->txt_item_cnt2), "900");
    // At the price table's end there is no next level.
    pause();
    const int rows = static_cast<int>(ge->exl_jjambab->row_count());
    // Rows count from 0, so a level equal to the row count points one past the last price.
    prefs.set_int("jjambab_lv", rows);
    ge->setInit();
    EXPECT_EQ(text(ge->txt_price_jjambab), "MAX");
    press(4);
    EXPECT_EQ(msg(), "이미 최고 단계입니다.");
    // Still the one request from the purchase above: the press at the top level is refused before
    // anything is sent.
    EXPECT_EQ(sent(), 1u);
}

TEST_F(Cards, APendingRequestKeepsEveryCardOut) {
    // A reply that takes a while.
    fake->reply(kScript, Fake::body("ok", 1.0));
    press(0);
    eng.advance(0.2);
    // Adds up the three button sounds, so a press that is kept out must also be silent, whichever
    // of them its card would play.
    auto buttons = [&] { return heard("button_click") + heard("button_art1") + heard("button1"); };
    const std::size_t sounds = buttons();
    press(1);
    press(5);
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(buttons(), sounds);
    // The clock is now 1.2 s past the press, beyond the reply's delay of 1.0 s. Only card 0 is
    // paid for: 500 - 100 = 400 ability.
    eng.advance(1);
    EXPECT_EQ(prefs.get_int("ability_atk"), 1);
    EXPECT_EQ(prefs.get_int("ability"), 400);
    EXPECT_EQ(text(ge->obj_price_txt[0]), "LV.1");
    EXPECT_EQ(text(ge->txt_nowEffect[0]), "어빌리티 공격력 + 10%");
    // Level 0 shows a total of 0.
    EXPECT_EQ(text(ge->obj_price_txt[9]), "LV.0");
    EXPECT_EQ(text(ge->txt_nowEffect[9]), "어빌리티 슈퍼 공격력 + 0%");
}

}  // namespace
