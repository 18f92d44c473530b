// The store purchases, their grants and records, the shop window's sold-out overlays, period
// counters, ticket shop and mileage exchange, the '+' shortcuts and the step-package offer, on the
// main scene as the game builds it, against scripted server replies.
#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "engine/http.hpp"
#include "engine/purchases.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/loading_server.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/shop/InAppControler.hpp"
#include "game/shop/game_package.hpp"
#include "game/shop/shop_controler.hpp"
#include "game/ui/kit.hpp"

namespace {

using engine::FakeHttpTransport;
using game::InAppControler;

// Takes store purchases and the shop window through scripted server replies on the main scene. The
// stored levels decide whether a product button buys, refuses with a toast or stays silent; a
// completed purchase goes to the server as a record. Ruby packs are granted before that record,
// the other packages only from an "ok" reply, and a record without an answer stays in pending()
// for the next start. Replies are queued before the action that asks for them, and settle moves
// the clock so that they are handled.
class ShopTest : public battle_test::BattleTest {
protected:
    InAppControler* in = nullptr;
    game::shop_controler* shop = nullptr;
    game::game_package* pkg = nullptr;

    void SetUp() override {
        // The keys are stored before begin() so that the scene starts with them. The 100 rubies
        // and zero mileage are the base for the totals in the tests, such as 100 + 1040 = 1140.
        prefs.set_int("guide", 13);
        prefs.set_text("gid", "g1");
        prefs.set_text("nickname", "용사");
        prefs.set_text("usertag", "7");
        prefs.set_text("login_code", "c1");
        prefs.set_text("ruby", "100");
        prefs.set_text("mile", "0");
        begin();
        in = InAppControler::Instance();
        shop = game::shop_controler::Instance();
        pkg = game::game_package::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(in && shop && pkg);
    }
    FakeHttpTransport& http() { return *eng.fake_http(); }
    void reply(const std::string& script, const std::string& text) { http().reply(script, FakeHttpTransport::body(text)); }
    std::vector<std::string> sent(const std::string& script) { return http().requests_to(script); }
    // The newest request to the script, or an empty string when none was sent.
    std::string last(const std::string& script) {
        auto r = sent(script);
        return r.empty() ? std::string() : r.back();
    }
    void settle(double s = 1.0) { eng.advance(s); }
    // A press of product button idx, its purchase and its record's reply.
    void buy(int idx) {
        in->buyItem(idx);
        settle();
    }
    // A hidden alert reads as empty, so a message from an earlier alert is not taken for a new
    // one.
    std::string alert_text() {
        auto* a = game::alertMessage::Instance();
        return a && a->win_alertMessage->shown() ? a->txt_alertMessage->text()->text : std::string();
    }
    bool loading() { return game::loading_server::Instance()->win_loading->shown(); }
    std::string system_msg() {
        engine::GameObject* t = toasts->img_system->child(0) ? toasts->img_system->child(0)->child(4) : nullptr;
        return text_of(t);
    }
    // Empties the text in place, so that the next system_msg() shows only what was written after
    // this call.
    void clear_system() {
        if (engine::GameObject* t = toasts->img_system->child(0) ? toasts->img_system->child(0)->child(4) : nullptr)
            t->text()->text.clear();
    }
    std::string text_of(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
};

TEST_F(ShopTest, EachProductButtonBuysRefusesOrStaysSilentByTheStoredLevels) {
    // An empty product together with an empty toast means that the button stays silent.
    struct Case {
        int idx;
        std::vector<std::pair<const char*, int>> keys;
        const char* product;
        const char* toast;
    };
    const char* kAlready = "이미 구매하셨습니다.";
    // The rows sit on the edges of each rule. Button 15 needs item_starter 1, sells at 1 and is
    // already bought at 3, while 16 needs 2. Period buttons fall silent once their count reaches
    // the limit: 9 at 1, 10 at 5 and 14 at 2. Step 20 is the last package that can be bought.
    const Case cases[] = {
        {0, {}, "루비 200개", ""},
        {4, {}, "루비 20000개", ""},
        {5, {}, "", ""},
        {6, {}, "스타터 패키지", ""},
        {6, {{"item_starter", 1}}, "", kAlready},
        {6, {{"item_starter", 2}}, "", ""},
        {6, {{"item_starter", 3}}, "", ""},
        {7, {}, "광고버프 무제한", ""},
        {7, {{"item_advertise", 1}}, "", ""},
        {8, {{"package_step", 0}}, "뉴비 패키지1", ""},
        {8, {{"package_step", 3}}, "초급 패키지1", ""},
        {8, {{"package_step", 20}}, "숙련 패키지5", ""},
        {8, {{"package_step", 21}}, "", ""},
        {8, {{"package_step", -1}}, "", ""},
        {9, {{"package_week1", 1}}, "", ""},
        {9, {{"package_week1", 0}}, "주간 혜자패키지", ""},
        {10, {{"package_month1", 4}}, "월간 스페셜패키지", ""},
        {10, {{"package_month1", 5}}, "", ""},
        {12, {{"package_month2", 3}}, "", ""},
        {14, {{"package_week3", 1}}, "주간 성장 패키지", ""},
        {14, {{"package_week3", 2}}, "", ""},
        {15, {}, "", "스타터 패키지 상품을 먼저 구매해야 합니다."},
        {15, {{"item_starter", 1}}, "스타터 패키지2", ""},
        {15, {{"item_starter", 3}}, "", kAlready},
        {16, {{"item_starter", 1}}, "", "스타터 패키지2 상품을 먼저 구매해야 합니다."},
        {16, {{"item_starter", 2}}, "스타터 패키지3", ""},
        {16, {{"item_starter", 3}}, "", kAlready},
        {17, {}, "", "광고 버프 무제한 상품을 먼저 구매해야 합니다."},
        {17, {{"item_advertise", 1}}, "광고버프 무제한2", ""},
        {17, {{"item_advertise", 2}}, "", kAlready},
        {18, {{"nickTicket", 1}, {"nickBuy", 1}}, "", "닉네임 변경권을 이미 소지 중입니다."},
        {18, {{"nickBuy", 1}}, "닉네임 변경권", ""},
        {18, {{"nickBuy", 0}}, "", "입장권 구매 가능 횟수는 매달 1일 초기화됩니다."},
        {19, {}, "", "광고버프 무제한 상품을 먼저 구매해야 합니다."},
        {19, {{"item_advertise", 1}}, "", "광고버프 상향 2단계 상품을 먼저 구매해야 합니다."},
        {19, {{"item_advertise", 2}}, "광고버프 무제한3", ""},
        {19, {{"item_advertise", 3}}, "", kAlready},
        {20, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idx);
        // Levels of an earlier row must not leak into a row that leaves them out. The period
        // counters are not deleted here, but every row for a period button sets its own.
        for (const char* k : {"item_starter", "item_advertise", "package_step", "nickTicket", "nickBuy"})
            prefs.delete_key(k);
        for (auto [k, v] : c.keys) prefs.set_int(k, v);
        auto choice = InAppControler::choose(c.idx);
        EXPECT_EQ(choice.product, c.product);
        EXPECT_EQ(choice.toast, c.toast);
    }
}

TEST_F(ShopTest, ARubyPackIsGrantedBeforeItsRecordGoesOut) {
    buy(0);
    // 100 held plus 1040 from the pack. No reply is scripted for the record, as the grant does not
    // wait for one.
    EXPECT_EQ(prefs.get_text("ruby"), "1140");
    const std::string q = last("add_ruby4.php");
    ASSERT_FALSE(q.empty());
    // The record carries the balance after the grant, the name with its tag, the receipt and the
    // session last.
    for (const char* part : {"ruby=1140", "add_ruby=1040", "add_mile=0", "nickname=%EC%9A%A9%EC%82%AC%20%237", "gpa="})
        EXPECT_NE(q.find(part), std::string::npos) << part << " in " << q;
    // rfind finds the last parameter, which pins the session code to the end of the query.
    EXPECT_EQ(q.substr(q.rfind('&')), "&login_code=c1");
    buy(4);
    // The second pack adds 108000 rubies to the 1140, and 400 mileage.
    EXPECT_EQ(prefs.get_text("ruby"), "109140");
    EXPECT_EQ(prefs.get_text("mile"), "400");
}

TEST_F(ShopTest, AStepPackageTakesItsRowsAmountsAndItsProductsNumber) {
    prefs.set_int("package_step", 3);
    // The fields are rubies, mileage and ability points, in that order.
    reply("buy_inapp_item_ver4.php", "ok.2500.30.200");
    buy(8);
    const std::string q = last("buy_inapp_item_ver4.php");
    // package_num is the number of the product, 6, and not the step, 3.
    for (const char* part : {"add_ruby=2500", "add_mile=30", "package_num=6", "product=%EC%B4%88"})
        EXPECT_NE(q.find(part), std::string::npos) << part << " in " << q;
    EXPECT_EQ(prefs.get_int("package_step"), 4);
    EXPECT_EQ(prefs.get_text("ruby"), "2600");
    EXPECT_EQ(prefs.get_text("mile"), "30");
    EXPECT_EQ(prefs.get_int("ability"), 200);
    // The icon's caption moves on to the next step along with the stored key.
    EXPECT_EQ(text_of(pkg->txt_pack), "초급 패키지2");
    EXPECT_FALSE(loading());
    // An answered record is no longer kept for sending again.
    EXPECT_TRUE(InAppControler::pending().empty());
}

TEST_F(ShopTest, OneTimePackagesGrantOnlyFromOk) {
    // Two buffs are marked as running, to show what the purchase of ad level 2 does to them.
    prefs.set_int("ad1On", 1);
    prefs.set_int("ad2On", 1);
    prefs.set_int("item_advertise", 1);
    reply("buy_inapp_item_ver4.php", "ok.0.100");
    buy(17);
    EXPECT_EQ(prefs.get_int("item_advertise"), 2);
    // Reaching ad level 2 ends the running buffs by clearing their flags.
    EXPECT_EQ(prefs.get_int("ad1On"), 0);
    EXPECT_EQ(prefs.get_int("ad2On"), 0);
    EXPECT_TRUE(shop->soldout[4]->shown());
    prefs.set_int("ad1On", 1);
    reply("buy_inapp_item_ver4.php", "ok.0.200");
    buy(19);
    EXPECT_EQ(prefs.get_int("item_advertise"), 3);
    // Level 3 leaves a running buff alone, unlike level 2 above.
    EXPECT_EQ(prefs.get_int("ad1On"), 1);
    // 100 from level 2 and 200 from level 3.
    EXPECT_EQ(prefs.get_text("mile"), "300");

    reply("buy_inapp_item_ver4.php", "ok.2000.50");
    buy(6);
    EXPECT_EQ(prefs.get_int("item_starter"), 1);
    // The starter package gives one piece of each of these five kinds and marks it as owned; the
    // knife is not among them.
    for (const char* kind : {"helmet", "jjokki", "gun", "hand", "foot"}) {
        EXPECT_EQ(prefs.get_int(std::string("cnt_") + kind + "8"), 1) << kind;
        EXPECT_EQ(prefs.get_int(std::string("has_") + kind + "8"), 1) << kind;
    }
    EXPECT_EQ(prefs.get_int("cnt_knife8"), 0);
    // Overlay 0 belongs to the starter package and 2 to the second one, which is still for sale.
    EXPECT_TRUE(shop->soldout[0]->shown());
    EXPECT_FALSE(shop->soldout[2]->shown());
}

TEST_F(ShopTest, PeriodPackagesGrantTheReplysFieldsAndFetchTheCountersAgain) {
    reply("buy_pack_period_ver9.php", "ok.40000.999999.70");
    // Answers the counter request that follows the grant; its third number becomes package_week2.
    reply("buy_pack_dateChk_ver3_3.php", "0.0.1.0.0.0");
    buy(11);
    EXPECT_EQ(prefs.get_text("ruby"), "40100");
    EXPECT_EQ(prefs.get_int("rullet_ticket"), 70);
    EXPECT_EQ(prefs.get_int("dun_ticket"), 0);  // field 2 is not this pack's
    EXPECT_EQ(sent("buy_pack_dateChk_ver3_3.php").size(), 1u);
    EXPECT_EQ(prefs.get_int("package_week2"), 1);
    // With the fetched count at 1 the button falls silent, so the limit comes from the server's
    // counter.
    EXPECT_EQ(InAppControler::choose(11).product, "");

    // The second field is 0 and has no check here; the others are the ticket, the stone, the
    // special stone and the piece.
    reply("buy_pack_period_ver9.php", "ok.50.0.500.20.100");
    buy(14);
    EXPECT_EQ(prefs.get_int("jr_ticket"), 50);
    EXPECT_EQ(prefs.get_int("enhence_stone"), 500);
    EXPECT_EQ(prefs.get_int("spl_enhence_stone"), 20);
    EXPECT_EQ(prefs.get_int("enhence_pieace"), 100);

    // One purchase is open this month. Buying uses it up, so nickBuy goes to 0 while the ticket is
    // held.
    prefs.set_int("nickBuy", 1);
    reply("buy_pack_period_ver9.php", "ok.1.0");
    buy(18);
    EXPECT_EQ(prefs.get_int("nickTicket"), 1);
    EXPECT_EQ(prefs.get_int("nickBuy"), 0);
    // Both refusals would fit now, and the one for a ticket already held comes first.
    EXPECT_EQ(InAppControler::choose(18).toast, "닉네임 변경권을 이미 소지 중입니다.");
    EXPECT_FALSE(loading());
}

TEST_F(ShopTest, ARefusedRecordGrantsNothingAndSaysSo) {
    // "ok.2000" lacks its second field and "ok.x.50" has one that is no number; either counts as a
    // refusal, with nothing granted in part.
    for (const char* bad : {"no", "ok.2000", "ok.x.50", "dup."}) {
        SCOPED_TRACE(bad);
        reply("buy_inapp_item_ver4.php", bad);
        buy(6);
        EXPECT_EQ(prefs.get_int("item_starter"), 0);
        EXPECT_EQ(prefs.get_text("ruby"), "100");
        EXPECT_FALSE(loading());
        EXPECT_EQ(alert_text(), "구매 처리에 실패하였습니다. 고객센터로 문의해 주세요.");
        // A refusal is an answer too, so the record is dropped and not sent again.
        EXPECT_TRUE(InAppControler::pending().empty());
    }
    // A completed event the store does not hold as owned, or for a product not sold, is ignored;
    // a purchase that failed at the store sends nothing.
    http().clear_requests();
    in->PurchaseCompletedHandler({"스타터 패키지3", "22000원", "ffff-00"});
    in->PurchaseCompletedHandler({"루비 99개", "1원", "ffff-01"});
    eng.purchases().set_outcome(engine::PurchaseOutcome::cancel);
    buy(1);
    // The main scene's own polls (chat, mail) go on meanwhile; the store's records are what count.
    for (const char* script : {"add_ruby4.php", "buy_inapp_item_ver4.php", "buy_pack_period_ver9.php"})
        EXPECT_TRUE(http().requests_to(script).empty()) << script;
    EXPECT_EQ(prefs.get_text("ruby"), "100");
}

TEST_F(ShopTest, ARecordWithoutAnAnswerIsKeptAndSentAgainAtTheNextStart) {
    // The request fails in transport, which is different from a refusal: the server may or may not
    // have booked the purchase.
    http().reply("buy_inapp_item_ver4.php", FakeHttpTransport::failure());
    buy(6);
    EXPECT_EQ(prefs.get_int("item_starter"), 0);
    EXPECT_FALSE(loading());
    auto kept = InAppControler::pending();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].product, "스타터 패키지");
    EXPECT_EQ(kept[0].number, 1);
    // A kept record has to come back from its encoded form unchanged, or the repeated request
    // would differ from the first.
    EXPECT_EQ(game::PurchaseRecord::decode(kept[0].encode()), kept[0]);
    // The next main scene sends it again with the same receipt, and the answer grants it.
    const std::string first = last("buy_inapp_item_ver4.php");
    // Queued before the scene loads, because its start is what sends the kept record.
    reply("buy_inapp_item_ver4.php", "ok.2000.50");
    eng.scenes.load("MainScene");
    settle();
    // The whole query is compared, so the receipt, the amounts and their order all have to match.
    EXPECT_EQ(last("buy_inapp_item_ver4.php"), first);
    EXPECT_EQ(prefs.get_int("item_starter"), 1);
    EXPECT_TRUE(InAppControler::pending().empty());
}

}  // namespace

namespace {

TEST_F(ShopTest, SoldOutOverlaysFollowTheLevels) {
    // starter 1, ad-buff 1, starter 2, starter 3, ad-buff 2, ad-buff 3
    struct Case {
        int starter, advert;
        std::array<bool, 6> shown;
    };
    // An overlay shows once the level reaches its step. With starter 2 and ad level 3, only
    // starter 3 at index 3 stays open; with 3 and 2, only ad-buff 3 at index 5. The empty braces
    // of the first case make all six false.
    for (const Case& c : {Case{0, 0, {}}, Case{1, 0, {true, false, false, false, false, false}},
                          Case{3, 2, {true, true, true, true, true, false}}, Case{2, 3, {true, true, true, false, true, true}}}) {
        prefs.set_int("item_starter", c.starter);
        prefs.set_int("item_advertise", c.advert);
        shop->setSoldout();
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(shop->soldout[i]->shown(), c.shown[i]) << c.starter << c.advert << i;
    }
}

TEST_F(ShopTest, ThePeriodTabShowsTheServersCountersWithTheirLocks) {
    // Counting from 0, number 1 is package_month1 and number 5 is package_week3.
    reply("buy_pack_dateChk_ver3_3.php", "0.3.0.0.0.2");
    shop->tab_click(4);
    // The overlay is up from the click until the reply has been handled.
    EXPECT_TRUE(loading());
    settle();
    EXPECT_FALSE(loading());
    EXPECT_TRUE(shop->win_tab[4]->shown());
    // The lock appears when the count reaches its limit: 2 of 2 is locked, 3 of 5 is not.
    EXPECT_TRUE(shop->periodPackLick[5]->shown());
    EXPECT_EQ(text_of(shop->buy_cnt[5]), "(2/2)");
    EXPECT_EQ(text_of(shop->lockMessage[5]), "매주 월요일 초기화");
    EXPECT_FALSE(shop->periodPackLick[1]->shown());
    EXPECT_EQ(text_of(shop->buy_cnt[1]), "(3/5)");
    EXPECT_EQ(prefs.get_int("package_week3"), 2);
    EXPECT_EQ(prefs.get_int("package_month1"), 3);
    // The product button obeys the same stored counter that the tab has just shown.
    EXPECT_EQ(InAppControler::choose(14).product, "");
    // A garbled answer changes nothing and leaves no overlay up.
    reply("buy_pack_dateChk_ver3_3.php", "0.1.x.0.0.0");
    shop->tab_click(4);
    settle();
    EXPECT_FALSE(loading());
    // The 1 before the bad field was readable but is not stored, so the reply is checked as a
    // whole first.
    EXPECT_EQ(prefs.get_int("package_month1"), 3);
    // Offline the tab sends nothing and every tab window stays hidden.
    http().clear_requests();
    eng.device().set_network_reachable(false);
    shop->tab_click(4);
    settle();
    EXPECT_TRUE(http().requests().empty());
    for (auto* w : shop->win_tab) EXPECT_FALSE(w->shown());
}

TEST_F(ShopTest, TheTicketShopChecksRubiesThenTheDailyCountBeforeAsking) {
    // Picks a ticket, confirms it and tells whether a request went out. The clock does not move,
    // so the answer is the local check's alone. Old requests and messages are cleared first so
    // that each call is judged by itself.
    auto confirm = [&](int idx) {
        http().clear_requests();
        clear_banners();
        clear_system();
        shop->buyTicket(idx);
        shop->yesDunTicMas();
        return !sent("buy_dun_ticket_ver6.php").empty();
    };
    const std::string kLimit = "[알림]\n\n일일 구매개수 한도가 초과되었습니다.";
    // Enough for every price tried next, so that only the daily count can refuse.
    prefs.set_text("ruby", "100000");
    prefs.set_int("week_dun_buy_cnt", 44);
    // At 44 the purchase of index 5 still fits into the day, but the five tickets of index 6 do
    // not.
    EXPECT_TRUE(confirm(5));
    // The kind is the pressed index plus one.
    EXPECT_EQ(shop->now_ticket_kind, 6);
    EXPECT_EQ(text_of(shop->txt_dungeon_popup2), "(루비 1,300개 차감)\n→ 금일 구매 개수 : 44장");
    EXPECT_FALSE(confirm(6));
    EXPECT_EQ(system_msg(), kLimit);
    prefs.set_int("week_dun_buy_cnt", 1);
    // Index 8 takes up the whole daily allowance: a single ticket bought before rules it out, and
    // a count of 0 lets it through.
    EXPECT_FALSE(confirm(8));
    prefs.set_int("week_dun_buy_cnt", 0);
    EXPECT_TRUE(confirm(8));
    // Too few rubies is told first, whatever the count.
    prefs.set_text("ruby", "1000");
    // Both rules are broken now, the price of 6500 against 1000 rubies and the full count, so the
    // message shows which is checked first.
    prefs.set_int("week_dun_buy_cnt", 45);
    EXPECT_FALSE(confirm(6));
    EXPECT_EQ(system_msg(), "[알림]\n\n루비가 부족합니다.");
    // An index outside the table opens the pop-up as it was.
    shop->buyTicket(10);
    // Still 7 from index 6, the last valid press.
    EXPECT_EQ(shop->now_ticket_kind, 7);
    EXPECT_TRUE(shop->win_dungeon_popup->shown());
}

TEST_F(ShopTest, TicketSaleRepliesByTheirTable) {
    prefs.set_text("ruby", "100000");
    // Unspent points and points put into attack, so that the ability sale below has both to
    // change.
    prefs.set_int("ability", 9);
    prefs.set_int("ability_atk", 4);
    prefs.set_int("week_dun_buy_cnt", 2);
    // Runs one sale from press to reply. The result window of the sale before is closed first, so
    // a window seen afterwards belongs to this one.
    auto sale = [&](int idx, const std::string& answer) {
        clear_banners();
        clear_system();
        shop->closeDunTicRst();
        reply("buy_dun_ticket_ver6.php", answer);
        shop->buyTicket(idx);
        shop->yesDunTicMas();
        settle();
        EXPECT_FALSE(loading());
    };
    // "ok" carries the price and the tickets: 100000 - 1000 = 99000, and 11 tickets are added.
    sale(2, "ok.1000.11");
    EXPECT_EQ(prefs.get_text("ruby"), "99000");
    EXPECT_EQ(prefs.get_int("dun_ticket"), 11);
    EXPECT_EQ(text_of(shop->txt_dungeon_result), "던전 티켓11장\n 구매 완료");
    EXPECT_TRUE(shop->win_dungeon_result->shown());
    sale(4, "ok2.409");
    // The reply's 409 is the new total and replaces the 9; it is not added to it. The points put
    // into attack go back to 0.
    EXPECT_EQ(prefs.get_int("ability"), 409);
    EXPECT_EQ(prefs.get_int("ability_atk"), 0);
    // This reply names no price, yet 2000 rubies are taken.
    EXPECT_EQ(prefs.get_text("ruby"), "97000");
    EXPECT_FALSE(shop->win_dungeon_result->shown());
    // "ok3" also raises the daily count: 2 + 5 = 7, while 97000 - 6500 leaves 90500.
    sale(6, "ok3.6500.5");
    EXPECT_EQ(prefs.get_int("week_dun_buy_cnt"), 7);
    EXPECT_EQ(text_of(shop->txt_dungeon_result), "요일던전 티켓5장\n 구매 완료\n<금일 구매 횟수 7회>");
    sale(0, "none");
    EXPECT_EQ(system_msg(), "[알림]\n\n루비가 부족합니다.");
    sale(0, "DB 선택 실패");
    EXPECT_EQ(msg(), "통신에 실패하였습니다.");
    // Wrong fields, missing fields and unknown words must not touch the balances, which the totals
    // below confirm.
    for (const char* junk : {"ok.x.1", "ok", "ok3.1", "limit", ""}) sale(0, junk);
    EXPECT_EQ(prefs.get_text("ruby"), "90500");
    EXPECT_EQ(prefs.get_int("dun_ticket"), 11);
}

TEST_F(ShopTest, TheMileageExchangeIsDebouncedAndGrantsOnTheServersTrue) {
    prefs.set_text("mile", "1000");
    // More than one exchange is answered here, so the reply stands for every request.
    http().reply_always("use_mile_v2.php", FakeHttpTransport::body("true"));
    in->useMile(0);
    eng.advance(0.6);
    // Only 0.6 s after the first press, so it is dropped without a request; the next one, 1.1 s
    // after the first, goes through.
    in->useMile(0);
    EXPECT_EQ(sent("use_mile_v2.php").size(), 1u);
    eng.advance(0.5);
    in->useMile(2);
    settle(0.1);
    EXPECT_EQ(sent("use_mile_v2.php").size(), 2u);
    // Both exchanges together cost 750 mileage and give 55000 rubies: 15000 from the second, as
    // the alert says, and so 40000 from the first.
    EXPECT_EQ(prefs.get_text("mile"), "250");
    EXPECT_EQ(prefs.get_text("ruby"), "55100");
    EXPECT_EQ(alert_text(), "[알림]\n\n루비 15,000개\n구매완료");
    EXPECT_EQ(text_of(shop->txt_mile), "마일리지 : 250");

    // mile is the balance before the press, answer the server's text, and mile_after what must be
    // left. Only "true" can take mileage: the roulette tickets cost 10, so 20 becomes 10.
    struct Case {
        const char* mile;
        const char* answer;
        const char* message;
        const char* mile_after;
    };
    for (const Case& c : {Case{"250", "false", "[경고]\n\n마일리지가 부족합니다.", "250"},
                          Case{"250", "", "[알림]\n\n구매할 수 없습니다.", "250"},
                          Case{"250", "yes", "[알림]\n\n구매할 수 없습니다.", "250"},
                          Case{"20", "true", "[알림]\n\n룰렛티켓 3장\n구매완료", "10"},
                          Case{"5", "true", "[알림]\n\n마일리지가 부족합니다.", "5"}}) {
        SCOPED_TRACE(c.answer);
        prefs.set_text("mile", c.mile);
        http().reply("use_mile_v2.php", FakeHttpTransport::body(c.answer));
        // Waits out the debounce, or the press of this row would be dropped.
        eng.advance(1.1);
        // The last case: enough when pressed, spent elsewhere before the answer.
        if (std::string(c.mile) == "5") {
            prefs.set_text("mile", "10");
            in->useMile(4);
            // The server's "true" alone is not enough. The balance is checked again when the
            // answer is handled, or 5 - 10 would go below zero.
            prefs.set_text("mile", "5");
        } else {
            in->useMile(4);
        }
        settle(0.1);
        EXPECT_EQ(alert_text(), c.message);
        EXPECT_EQ(prefs.get_text("mile"), c.mile_after);
        EXPECT_FALSE(loading());
    }
}

TEST_F(ShopTest, ThePlusButtonsOpenTheShopOutsideBossFightsAndDungeons) {
    ASSERT_TRUE(eng.input.press("Canvas/goodsManager/txt_ruby_box/bt_plus_ruby"));
    EXPECT_EQ(game::tab_manager::Instance()->int_nowtab, game::tab_manager::kShop);
    EXPECT_TRUE(shop->win_tab[2]->visible());
    // Both flags are set at once to show that the boss fight is checked before the dungeon.
    sc->isDungeon = true;
    sc->isBosstime = true;
    // The button takes the press even when the shop refuses to open; the refusal shows as a
    // message.
    ASSERT_TRUE(eng.input.press("Canvas/goodsManager/txt_mile_top_box/bt_plus_mile"));
    EXPECT_EQ(msg(), "보스전 중에는 할 수 없습니다");
    EXPECT_FALSE(shop->win_tab[1]->shown());
    // With the boss flag gone, the dungeon flag alone must still keep the shop closed.
    sc->isBosstime = false;
    ASSERT_TRUE(eng.input.press("Canvas/goodsManager/txt_mile_top_box/bt_plus_mile"));
    EXPECT_EQ(msg(), "던전 중에는 할 수 없습니다");
    sc->isDungeon = false;
}

}  // namespace
