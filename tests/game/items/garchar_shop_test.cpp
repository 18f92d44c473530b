// The gacha-point shop in the main scene as the game builds it: its tabs and rows, the checks
// before a purchase, and every reply of the purchase request.
#include <gtest/gtest.h>

#include <string>

#include "engine/http.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/items/game_garchar_shop.hpp"
#include "game/items/tab_controler.hpp"

namespace {

using Fake = engine::FakeHttpTransport;
using game::game_garchar_shop;

constexpr const char* kShort = "뽑기 확정 포인트가 부족합니다.";

class GarcharShop : public battle_test::BattleTest {
protected:
    game_garchar_shop* gs = nullptr;

    void SetUp() override {
        begin();
        eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
        gs = game_garchar_shop::Instance();
        ASSERT_NE(gs, nullptr);
        prefs.set_text("ruby", "777");
        prefs.set_text("nickname", "탐험가");
    }
    static std::string text(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    std::string row_text(int row, std::size_t child) {
        return text(gs->img_object[static_cast<std::size_t>(row)]->child(child));
    }
    int shown_rows() {
        int n = 0;
        for (auto* c : gs->column) n += c->shown() ? 1 : 0;
        return n;
    }
    // Row `row` of tab `tab` pressed and confirmed, the reply 0.1 s later; the clock stands after it.
    void buy(int tab, int row, const std::string& reply) {
        eng.fake_http()->reply("zelk_buy_gar_item_v3.php", Fake::body(reply, 0.1));
        gs->openWin();
        gs->click_tab(tab - 1);
        gs->buyItem(row);
        ASSERT_TRUE(gs->win_buyPopup->shown());
        gs->gobuyItem();
        ASSERT_TRUE(gs->isBuying);
        eng.advance(0.1);
        EXPECT_FALSE(gs->isBuying);
    }
};

TEST_F(GarcharShop, TheDrawMenuOpensTheShopOnItsTabs) {
    prefs.set_int("garchar_point", 1234);
    prefs.set_int("has_gun3", 1);
    game::tab_controler::Instance()->open_garchar_menu();
    ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_garchar_menu/panel/bt_garchar_shop"));
    ASSERT_TRUE(gs->window_garchar_shop->visible());
    EXPECT_EQ(text(gs->txt_now_point), "1234 포인트");
    EXPECT_EQ(gs->nowTab, 1);
    EXPECT_EQ(shown_rows(), 30);

    gs->click_tab(2);  // the gun
    EXPECT_EQ(gs->nowTab, 3);
    EXPECT_EQ(shown_rows(), 40);
    EXPECT_EQ(row_text(0, 4), "10 포인트");
    EXPECT_EQ(row_text(29, 4), "208 포인트");
    EXPECT_EQ(row_text(39, 4), "40000 포인트");
    EXPECT_EQ(row_text(2, 5), "보유 현황 : 보유");
    EXPECT_EQ(row_text(3, 5), "보유 현황 : 미 보유");
    EXPECT_EQ(gs->img_bt[2]->image()->sprite, gs->spr_bt[1]);
    EXPECT_EQ(gs->img_bt[0]->image()->sprite, gs->spr_bt[0]);

    gs->click_tab(5);  // the knife: back to 30 rows
    EXPECT_EQ(shown_rows(), 30);
    EXPECT_EQ(row_text(0, 4), "5 포인트");
    EXPECT_EQ(row_text(29, 4), "40000 포인트");
    EXPECT_EQ(row_text(18, 4), "125 포인트");
    // The window reopens on the tab last shown.
    gs->closeWin();
    gs->openWin();
    EXPECT_EQ(gs->nowTab, 6);
}

TEST_F(GarcharShop, AnAcceptedPurchaseGrantsAndChargesWhatTheRowCosts) {
    // Exactly the price is enough at every check; the gun's grade 3 costs 15.
    prefs.set_int("garchar_point", 15);
    buy(3, 2, "ok.15");
    EXPECT_EQ(prefs.get_int("has_gun3"), 1);
    EXPECT_EQ(prefs.get_int("cnt_gun3"), 1);
    EXPECT_EQ(prefs.get_int("garchar_point"), 0);
    EXPECT_EQ(row_text(2, 5), "보유 현황 : 보유");
    EXPECT_EQ(text(gs->txt_now_point), "0 포인트");
    const auto sent = eng.fake_http()->requests_to("zelk_buy_gar_item_v3.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("now_sub=2&now_tab=3&nickname="), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("&price=15"), std::string::npos) << sent[0];
    // The pop-up named the item.
    EXPECT_EQ(text(gs->txt_buyPopup1), "FFF급 총 (을)를\n구매하시겠습니까?");
    EXPECT_EQ(text(gs->txt_buyPopup2), "15 포인트 차감");

    // An item already owned: one more copy, still owned.
    prefs.set_int("garchar_point", 100);
    buy(3, 2, "ok.15");
    EXPECT_EQ(prefs.get_int("cnt_gun3"), 2);
    EXPECT_EQ(prefs.get_int("has_gun3"), 1);
    EXPECT_EQ(prefs.get_int("garchar_point"), 85);
}

TEST_F(GarcharShop, RepliesThatGrantNothing) {
    struct Case {
        const char* reply;
        const char* toast;
    };
    const Case cases[] = {
        {"ok.101", ""},  // the server charged more than is held here
        {"ok", ""},      {"ok.x", ""}, {"ok.-1", ""}, {"ok.5.5", ""},
        {"nopoint", kShort},
        {"false", ""},   {"", ""},     {"error", ""},
    };
    const int copies = prefs.get_int("cnt_helmet1");
    for (const Case& c : cases) {
        prefs.set_int("garchar_point", 100);
        clear_banners();
        eng.advance(0.2);
        buy(1, 0, c.reply);
        EXPECT_EQ(prefs.get_int("garchar_point"), 100) << c.reply;
        EXPECT_EQ(prefs.get_int("cnt_helmet1"), copies) << c.reply;
        EXPECT_EQ(msg(), c.toast) << c.reply;
    }
}

TEST_F(GarcharShop, ShortOfPointsOrBusySendsNothing) {
    // The knife's grade 30 costs 40000.
    prefs.set_int("garchar_point", 39999);
    gs->openWin();
    gs->click_tab(5);
    gs->buyItem(29);
    EXPECT_FALSE(gs->win_buyPopup->shown());
    EXPECT_EQ(msg(), kShort);

    // Enough at the press, spent before the confirmation.
    prefs.set_int("garchar_point", 40000);
    clear_banners();
    gs->buyItem(29);
    ASSERT_TRUE(gs->win_buyPopup->shown());
    prefs.set_int("garchar_point", 10);
    gs->gobuyItem();
    EXPECT_FALSE(gs->win_buyPopup->shown());
    EXPECT_FALSE(gs->isBuying);
    EXPECT_EQ(msg(), kShort);
    EXPECT_TRUE(eng.fake_http()->requests_to("zelk_buy_gar_item_v3.php").empty());

    // A press while a purchase is pending does nothing.
    prefs.set_int("garchar_point", 100);
    eng.fake_http()->reply("zelk_buy_gar_item_v3.php", Fake::body("ok.5", 1.0));
    gs->click_tab(0);
    gs->buyItem(0);
    gs->gobuyItem();
    ASSERT_TRUE(gs->isBuying);
    gs->buyItem(1);
    EXPECT_FALSE(gs->win_buyPopup->shown());
    const int copies = prefs.get_int("cnt_helmet1");
    eng.advance(1.0);
    EXPECT_EQ(prefs.get_int("cnt_helmet1"), copies + 1);
    EXPECT_EQ(prefs.get_int("cnt_helmet2"), 0);
    EXPECT_EQ(eng.fake_http()->requests_to("zelk_buy_gar_item_v3.php").size(), 1u);
}

}  // namespace
