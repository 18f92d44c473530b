// The roulette against scripted replies: the local ticket check, the request's amount index, the
// reply table for spins of 1, 5, 10 and 100 tickets (prize, credit, ticket count, the wheel's final
// angle), the skip option, the refusals during a spin, replies out of the tables, and the ad offer
// behind the server's cool-down.
#include <gtest/gtest.h>

#include <cmath>

#include "common/shop/rewards.hpp"
#include "game/core/loading_server.hpp"
#include "game/shop/shop_scene.hpp"

namespace {

using namespace shop_test;
using game::ui::shown;

// Plays the roulette window against scripted replies on the scene clock. A test opens the window,
// ticks a ticket amount and presses start; the reply to that press names the tickets left, the
// slot and the amount index. A reply has to be queued before the press that asks for it, and
// eng.advance(0) then lets it be handled without moving the time.
class Rullet : public ShopScene {
protected:
    void open() {
        // Opening the window asks the server for the ad cool-down, so this answer must be waiting
        // before the tap.
        fake->reply(kTimeScript, Fake::body("full"));
        ASSERT_TRUE(tap("grp_battle/obj_rullet"));
        eng.advance(0);
        ASSERT_TRUE(shown(rl().window));
    }
    bool spin() { return tap("game_rullet/window/panel/bt_start"); }
    bool tick(int i) { return tap("game_rullet/window/panel/img_checkBox" + std::to_string(i)); }
    std::string prize() { return text_of(rl().win_rullet_txt); }
    // How far the wheel stands from the centre of slot s's range, the short way round.
    double off_centre(int s) {
        // Slots count from 1 in the server's replies and from 0 in the table.
        const auto& slot = game::shop::kRulletSlots[static_cast<std::size_t>(s - 1)];
        // fmod keeps the sign, so the rest lies between -360 and 360 and is folded into -180 to
        // 180. A wheel at 730 with a centre of 30 leaves 340, which becomes -20, so the result is
        // 20.
        double d = std::fmod(rl().rullet_body->rotation.z - (slot.angle_from + slot.angle_to) / 2, 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return std::fabs(d);
    }
};

TEST_F(Rullet, SpinsOfEachAmountPayTheServersSlot) {
    struct Case {
        int index;
        int slot;
        const char* text;
        long rubies;
        int dun_tickets;
    };
    // Each of the six slots comes up once and each of the four amounts at least once. At 1, 5, 10
    // and 100 tickets the spins cost 226 of the 500.
    const Case cases[] = {
        {0, 1, "루비x100개 획득", 100, 0},
        {1, 3, "던전 입장권x10개 획득", 0, 10},
        {2, 6, "루비x40000개 획득", 40000, 0},
        {2, 4, "던전 입장권x10개 획득", 0, 10},
        {3, 5, "던전 입장권x400개 획득", 0, 400},
        {3, 2, "루비x20000개 획득", 20000, 0},
    };
    prefs.set_int("rullet_ticket", 500);
    begin();
    open();
    long rubies = 0;
    int dun = 0;
    int tickets = 500;
    for (const Case& c : cases) {
        ASSERT_TRUE(tick(c.index));
        // The reply states the balance after the spin, so the first one reads "ok.499.1.0.0".
        tickets -= game::shop::kRulletAmounts[static_cast<std::size_t>(c.index)];
        fake->reply(kSpinScript, Fake::body("ok." + std::to_string(tickets) + "." + std::to_string(c.slot) + ".0." +
                                            std::to_string(c.index)));
        ASSERT_TRUE(spin());
        // Read after the press, because tap itself moves the clock by 0.2 s first.
        const double sent = eng.now();
        eng.advance(0);  // the reply
        auto q = queries(kSpinScript).back();
        // The request carries the index of the amount, not the number of tickets.
        EXPECT_EQ(q["rullet_count"], std::to_string(c.index)) << c.text;
        EXPECT_EQ(q["version"], "315");
        // The new ticket count shows as soon as the reply is in, while the wheel still turns.
        EXPECT_EQ(text_of(rl().obj_rullet_ticket), std::to_string(tickets) + "장");
        at(sent + 3.4);
        EXPECT_FALSE(shown(rl().win_rullet)) << c.text;
        EXPECT_TRUE(rl().isRunning);
        // The prize window opens 3.5 s after the press; the check at 3.4 s pins the lower side.
        at(sent + 3.5);
        ASSERT_TRUE(shown(rl().win_rullet)) << c.text;
        EXPECT_EQ(prize(), c.text);
        EXPECT_FALSE(rl().isRunning);
        rubies += c.rubies;
        dun += c.dun_tickets;
        EXPECT_EQ(prefs.get_text("ruby"), std::to_string(rubies)) << c.text;
        EXPECT_EQ(prefs.get_int("dun_ticket"), dun) << c.text;
        EXPECT_EQ(prefs.get_int("rullet_ticket"), tickets);
        // The wheel may stop up to 27 degrees either side of the slot's centre; the 0.01 is for
        // rounding.
        EXPECT_LE(off_centre(c.slot), 27.01) << c.text;
        // The next round expects this window hidden until its own prize is due.
        ASSERT_TRUE(tap("game_rullet/win_rullet/panel/bt_ok"));
    }
}

TEST_F(Rullet, TooFewTicketsAreRefusedBeforeAnyRequest) {
    prefs.set_int("rullet_ticket", 3);
    begin();
    open();
    // Index 1 asks for five tickets against the three held.
    ASSERT_TRUE(tick(1));
    ASSERT_TRUE(spin());
    EXPECT_EQ(msg(), "룰렛 티켓이 부족합니다.");
    EXPECT_TRUE(queries(kSpinScript).empty());
}

TEST_F(Rullet, TheSkipOptionShowsThePrizeAtOnceAndNothingClosesDuringASpin) {
    prefs.set_int("rullet_ticket", 5);
    begin();
    open();
    ASSERT_TRUE(tap("game_rullet/window/panel/img_checkBox_skip"));
    EXPECT_EQ(prefs.get_int("rullet_skip"), 1);
    fake->reply(kSpinScript, Fake::body("ok.4.1.0.0"));
    ASSERT_TRUE(spin());
    const double sent = eng.now();
    eng.advance(0);  // the reply: the wheel turns
    // While it spins: no close, no skip switch, no ad offer, no second spin.
    EXPECT_TRUE(eng.input.press("Canvas/game_rullet/window/panel/bt_close"));
    EXPECT_EQ(msg(), "룰렛 중에는 할 수 없습니다");
    EXPECT_TRUE(shown(rl().window));
    // Calling the methods directly goes past the buttons, so the refusal has to come from the
    // methods themselves.
    rl().setRulletSkip();
    EXPECT_EQ(prefs.get_int("rullet_skip"), 1);
    rl().openAdwin();
    EXPECT_EQ(msg(), "룰렛이 진행 중에는 광고 시청을 할 수 없습니다.");
    EXPECT_FALSE(shown(rl().win_rullet_ad));
    rl().startRullet();
    EXPECT_EQ(queries(kSpinScript).size(), 1u);
    at(sent + 0.09);
    EXPECT_FALSE(shown(rl().win_rullet));
    // With the skip option on, the prize comes after 0.1 s instead of 3.5 s.
    at(sent + 0.1);
    EXPECT_TRUE(shown(rl().win_rullet));
    EXPECT_EQ(prize(), "루비x100개 획득");
}

TEST_F(Rullet, RefusalsAndRepliesOutOfTheTablesEndTheSpinWithoutAPrize) {
    struct Case {
        const char* reply;
        const char* toast;
        int tickets_after;
    };
    // The first reply, "no.7", lowers the stored count from 20 to 7, and the later rows must leave
    // it there, so the order matters. One bad field voids the whole reply: "ok.5.9.0.0" does not
    // even store its 5.
    const Case cases[] = {
        {"no.7", "룰렛 티켓이 부족합니다.", 7},
        {"update", "업데이트 후 가능합니다.", 7},
        {"ok.5.9.0.0", "", 7},   // no slot 9
        {"ok.5.1.0.4", "", 7},   // no amount index 4
        {"ok.x.1.0.0", "", 7},   // no ticket count
        {"no.abc", "룰렛 티켓이 부족합니다.", 7},
        {"", "", 7},
    };
    prefs.set_int("rullet_ticket", 20);
    begin();
    open();
    for (const Case& c : cases) {
        // A toast left from the row before could otherwise be read as this row's.
        clear_banners();
        fake->reply(kSpinScript, Fake::body(c.reply));
        ASSERT_TRUE(spin());
        // Longer than the 3.5 s of a full spin, so a prize that was still on its way would have
        // shown.
        eng.advance(4);
        EXPECT_FALSE(rl().isRunning) << c.reply;
        EXPECT_FALSE(shown(rl().win_rullet)) << c.reply;
        EXPECT_EQ(msg(), c.toast) << c.reply;
        EXPECT_EQ(prefs.get_int("rullet_ticket"), c.tickets_after) << c.reply;
        EXPECT_EQ(prefs.get_text("ruby"), "0") << c.reply;
        EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown());
    }
}

TEST_F(Rullet, TheAdOfferWaitsForTheServersCoolDown) {
    prefs.set_int("rullet_ticket", 0);
    begin();
    fake->reply(kTimeScript, Fake::body("left.125"));
    ASSERT_TRUE(tap("grp_battle/obj_rullet"));
    eng.advance(0);
    // Opening the window asks with status 0; pressing the ad button in the offer asks with status
    // 1.
    EXPECT_EQ(queries(kTimeScript).back()["status"], "0");
    EXPECT_EQ(text_of(ad_cool().txd_time), "02:05");

    ASSERT_TRUE(tap("game_rullet/window/panel/bt_ad"));
    EXPECT_EQ(text_of(rl().txt_rullet_ad_title), "광고 시청");
    EXPECT_EQ(text_of(rl().txt_rullet_ad_bt), "광고시청");
    EXPECT_EQ(prefs.get_int("adKind"), 4);
    fake->reply(kTimeScript, Fake::body("no.100"));
    ASSERT_TRUE(tap("game_rullet/win_rullet_ad/panel/bt_ad"));
    eng.advance(0);
    EXPECT_EQ(queries(kTimeScript).back()["status"], "1");
    EXPECT_EQ(msg(), "아직 쿨타임이 남았습니다.");
    // The refusal carries the seconds left, and the countdown takes them over: 100 s reads 01:40.
    EXPECT_EQ(text_of(ad_cool().txd_time), "01:40");
    EXPECT_EQ(ads.shown_count(), 0);

    // A bought ad level: the offer grants without an ad once the server says "ok".
    prefs.set_int("item_advertise", 1);
    rl().openAdwin();
    EXPECT_EQ(text_of(rl().txt_rullet_ad_title), "티켓 수령");
    EXPECT_EQ(text_of(rl().txt_rullet_ad), "(광고 제거 스킵 적용 중)\n룰렛 티켓 두 장을 받으시겠습니까?");
    EXPECT_EQ(text_of(rl().txt_rullet_ad_bt), "받기");
    fake->reply(kTimeScript, Fake::body("ok"));
    // The "ok" to the time check sets off the ticket request at once, so both replies are queued
    // before the press.
    fake->reply(kAdScript, Fake::body("ok.2"));
    ASSERT_TRUE(tap("game_rullet/win_rullet_ad/panel/bt_ad"));
    eng.advance(0);
    EXPECT_EQ(ads.shown_count(), 0);
    EXPECT_EQ(prefs.get_int("rullet_ticket"), 2);
    EXPECT_FALSE(shown(rl().win_rullet_ad));
    EXPECT_EQ(text_of(rl().obj_rullet_ticket), "2장");
    EXPECT_EQ(text_of(ad_cool().txd_time), "60:00");

    // "full": no cool-down, the text blank.
    ASSERT_TRUE(tap("admob/win_rullet_result/panel/bt_ok"));
    ASSERT_TRUE(tap("game_rullet/window/panel/bt_close"));
    fake->reply(kTimeScript, Fake::body("full"));
    ASSERT_TRUE(tap("grp_battle/obj_rullet"));
    eng.advance(0);
    // The grant above left an hour on the countdown, so "full" has to clear a running one, not
    // just leave it at zero.
    EXPECT_EQ(ad_cool().coolTime, 0);
    EXPECT_EQ(text_of(ad_cool().txd_time), "");
}

}  // namespace
