// The settings window's coupon and the nickname change against the real stand-in server: what the
// server records comes back with a fresh login, and a coupon's rubies are counted once.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/nick_chg_controler.hpp"

namespace {

using e2e::Start;

engine::BigInt big(const std::string& text) { return engine::BigInt::parse(text).value_or(engine::BigInt(-1)); }

std::string server_value(server::EmbeddedServer& srv, const std::string& gid, const std::string& key) {
    std::string value;
    EXPECT_TRUE(srv.server().store().read([&](server::Tx& tx) { value = tx.load_values(*tx.find_account(gid))[key]; }));
    return value;
}

TEST(SettingsEndToEnd, ACouponsRubiesAreCountedOnceAndANewNicknameComesBackWithTheLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    server::EmbeddedServer& srv = *w.srv;
    std::string gid, ruby_before;
    {
        Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("쿠폰왕"));
        auto& prefs = s.eng.prefs;
        gid = prefs.get_text("gid");
        prefs.set_int("step", 150);
        ruby_before = prefs.get_text("ruby");
        auto* gs = game::game_setting::Instance();
        ASSERT_NE(gs, nullptr);

        // Each reply of the server in turn: a reward, the same code again, another of its group, none.
        struct Case {
            const char* code;
            std::string banner;
        };
        const Case cases[] = {{"WELCOME100", ""},
                              {"WELCOME100", std::string(game::game_setting::kCouponUsed)},
                              {"IDLEFIRE2024", ""},
                              {"FIRE500", std::string(game::game_setting::kCouponAlready)},
                              {"NO&SUCH#CODE", std::string(game::game_setting::kCouponNot)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            gs->close_coupon_result();
            gs->txt_inputfield->input_field()->text = c.code;
            gs->inPutCoupin();
            ASSERT_FALSE(gs->isReturnCoup);
            ASSERT_TRUE(s.run_until([gs] { return gs->isReturnCoup; }));
            EXPECT_EQ(gs->win_coupon_use->shown(), c.banner.empty());
            if (!c.banner.empty()) {
                EXPECT_EQ(game::alert_toast::Instance()->img_toast2->find_child("txt")->text()->text, c.banner);
            }
        }
        EXPECT_EQ(big(prefs.get_text("ruby")), big(ruby_before) + 400);
        EXPECT_EQ(s.eng.scenes.active_name(), "MainScene");
        ASSERT_TRUE(s.upload());

        // A change without a ticket on the server is refused, whatever the device holds.
        prefs.set_int("nickTicket", 1);
        auto* nick = game::nick_chg_controler::Instance();
        nick->bt_open_win();
        nick->txt_message->input_field()->text = "새이름";
        nick->bt_chgNick();
        nick->bt_ok_chgNick();
        ASSERT_TRUE(s.run_until([nick] { return nick->win_result->shown(); }));
        EXPECT_EQ(prefs.get_text("nickname"), "쿠폰왕");
        EXPECT_EQ(prefs.get_int("nickTicket"), 1);
        nick->bt_ok_result_chgNick();

        ASSERT_TRUE(srv.server().store().write([&](server::Tx& tx) { tx.set_nick_tickets(tx.find_account(gid)->id, 2); }));
        prefs.set_int("nickTicket", 2);
        nick->bt_open_win();
        nick->txt_message->input_field()->text = " 새이름 ";
        nick->bt_chgNick();
        nick->bt_ok_chgNick();
        ASSERT_TRUE(s.run_until([nick] { return nick->win_result->shown(); }));
        EXPECT_EQ(prefs.get_text("nickname"), "새이름");
        EXPECT_EQ(prefs.get_int("nickTicket"), 0);
    }
    EXPECT_EQ(big(server_value(srv, gid, "ruby")), big(ruby_before) + 400);
    srv.server().store().read([&](server::Tx& tx) { EXPECT_EQ(tx.find_account(gid)->nick_tickets, 0); });

    // A fresh login restores the rubies once and the new name.
    Start s(w);
    ASSERT_NO_FATAL_FAILURE(s.enter());
    EXPECT_EQ(big(s.eng.prefs.get_text("ruby")), big(ruby_before) + 400);
    EXPECT_EQ(s.eng.prefs.get_text("nickname"), "새이름");
}

}  // namespace
