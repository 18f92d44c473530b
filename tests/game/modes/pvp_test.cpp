// The duel as "MainScene" builds it, against scripted replies: the ticket check and its refusals,
// the opponent record, the 10 s race and its verdict, another duel from the result window,
// leaving, and the point ranking with its cool-down.
#include <gtest/gtest.h>

#include <string>

#include "common/account/login_record.hpp"
#include "game/core/loading_server.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/dungeon_fixture.hpp"
#include "game/modes/game_pvp.hpp"

namespace {

using Fake = engine::FakeHttpTransport;
using game::ui::shown;

// Both the scripted replies and the request counts are keyed by these names.
constexpr const char* kTicket = "chk_pvp_ticket2.php";
constexpr const char* kPvpResult = "chk_pvp_result.php";
constexpr const char* kPvpRank = "get_pvp_rank.php";

// The login fixture's account as an opponent, with its equipment field cut to `equipped` entries.
std::string record(std::size_t equipped = 7, std::size_t fields = 79) {
    // With the defaults the record keeps its full equipment field and up to 79 fields. A smaller
    // `fields` drops the tail, which is how a truncated record is made.
    auto r = rules::compose_login_record(rules::login_fixture_values(), 0);
    auto parts = rules::split(*r, ".");
    std::string out;
    for (std::size_t i = 0; i < fields && i < parts.size(); ++i) {
        std::string f(parts[i]);
        // Field 10 is the comma-separated equipment list. Its entries are read without a bounds
        // check, so `equipped` must not exceed the number the fixture holds.
        if (i == 10) {
            auto e = rules::split(parts[i], ",");
            f.clear();
            for (std::size_t k = 0; k < equipped; ++k) f += (k ? "," : "") + std::string(e[k]);
        }
        out += (i ? "." : "") + f;
    }
    return out;
}

// "[line**]" parts the header from the opponent record, and "[comma**]" parts the header's own
// fields. The second header field is the ticket count that ends up in "pvp_ticket".
std::string ok_ticket(int tickets, const std::string& rec) {
    return "ok[comma**]" + std::to_string(tickets) +
           "[comma**]0[comma**]0[comma**]0[comma**]0[comma**]10[comma**]2[comma**]900[line**]" + rec;
}

class DuelTest : public modes_test::DungeonTest {
protected:
    game::game_pvp* pvp = nullptr;

    // Four tickets are in the store before the scene starts, so a test that sees 4 afterwards
    // knows that no reply changed the count.
    DuelTest() {
        pvp = game::game_pvp::Instance();
        prefs.set_int("pvp_ticket", 4);
        start();
    }
    // An accepted ticket check and the enter fade: the duel is on.
    void duel(const std::string& reply = ok_ticket(3, record())) {
        // The reply is queued before the request goes out. The 3 s then cover both the reply and
        // the fade, with the race's first second already showing as 00:09.
        fake->reply(kTicket, Fake::body(reply));
        pvp->startPvp();
        eng.advance(3.0);
    }
    bool pvp_loading() const { return shown(game::loading_server::Instance()->win_pvp_loading); }
};

TEST_F(DuelTest, RefusalsStartNoDuel) {
    struct Case {
        std::string reply;
        int tickets;
        std::string toast;
    };
    // "no" empties the ticket count, while "insp", "insp2" and an empty reply leave it at 4. A
    // record cut to 69 or 3 fields is refused too, yet the count of 3 sent ahead of it is still
    // stored.
    for (const Case& c :
         {Case{"no[comma**]0", 0, "입장권이 부족합니다."},
          Case{"insp", 4, "23:50 ~ 24:10에는 입장이 불가합니다."},
          Case{"insp2[comma**]점검 중입니다", 4, "점검 중입니다"},
          Case{ok_ticket(3, record(7, 69)), 3, "통신에 실패하였습니다."},
          Case{ok_ticket(3, "1.2.3"), 3, "통신에 실패하였습니다."}, Case{"", 4, "통신에 실패하였습니다."}}) {
        // The "no" case leaves 0 tickets, and with 0 the next startPvp would be turned away on the
        // device, leaving its scripted reply unused.
        prefs.set_int("pvp_ticket", 4);
        clear_banners();
        duel(c.reply);
        EXPECT_FALSE(sc->isPvP) << c.reply;
        EXPECT_FALSE(pvp_loading()) << c.reply;
        EXPECT_EQ(prefs.get_int("pvp_ticket"), c.tickets) << c.reply;
        EXPECT_EQ(msg(), c.toast) << c.reply;
    }
    // No ticket: no request at all.
    const std::size_t before = sent(kTicket);
    prefs.set_int("pvp_ticket", 0);
    clear_banners();
    pvp->startPvp();
    EXPECT_EQ(sent(kTicket), before);
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
}

TEST_F(DuelTest, TheRecordGivesTheOpponent) {
    // Equipment lists of five, six and seven entries are all accepted. The knife is the sixth
    // entry, so with five it reads as 0 while the gun keeps its value.
    for (std::size_t equipped : {5u, 6u, 7u}) {
        prefs.set_int("pvp_ticket", 4);
        duel(ok_ticket(3, record(equipped)));
        ASSERT_TRUE(sc->isPvP);
        const auto v = rules::login_fixture_values();
        EXPECT_EQ(pvp->pvp_usr_e_gun, std::stoi(v.at("e_gun")));
        EXPECT_EQ(pvp->pvp_usr_e_knife, equipped >= 6 ? std::stoi(v.at("e_knife")) : 0) << equipped;
        EXPECT_EQ(pvp->pvp_usr_ability_super, std::stoi(v.at("ability_super")));
        EXPECT_EQ(pvp->pvp_usr_knife_enhence4, std::stoi(v.at("knife_enhence4")));
        EXPECT_EQ(pvp->pvp_usr_char_lv, std::stoi(v.at("char_lv")));
        EXPECT_EQ(prefs.get_text("usr_nickname"), "테스트용사");
        EXPECT_EQ(text(pvp->txt_game_usrNick), "테스트용사");
        EXPECT_EQ(prefs.get_int("pvp_ticket"), 3);
        // The duel has to be left completely before the next pass, since the flag stays set until
        // the fade is through.
        pvp->okExitPvP();
        eng.advance(3.1);
        EXPECT_FALSE(sc->isPvP);
    }
}

TEST_F(DuelTest, TheRaceRunsTenSecondsAndTheServersVerdictPays) {
    duel();
    ASSERT_TRUE(sc->isPvP);
    EXPECT_TRUE(shown(pvp->pvp_widget));
    EXPECT_TRUE(shown(mm->pvp_usr));
    EXPECT_EQ(text(pvp->txt_time), "종료까지 남은 시간 00:09");
    eng.advance(9.0);
    EXPECT_EQ(text(pvp->txt_time), "종료까지 남은 시간 00:00");
    EXPECT_EQ(sent(kPvpResult), 0u);
    // The label reaches 00:00 after nine seconds, but the race ends one second later. The verdict
    // is therefore queued only now, just before the request that asks for it.
    fake->reply(kPvpResult, Fake::body("ok.2.win.15"));
    eng.advance(1.0);
    ASSERT_EQ(sent(kPvpResult), 1u);
    const std::string q = fake->requests_to(kPvpResult)[0];
    // The sent total is compared with the field as it stands now, so damage still added after the
    // request would break the match.
    EXPECT_NE(q.find("enemy_damage=" + pvp->int_total_dam_enemy.str()), std::string::npos) << q;
    EXPECT_GT(pvp->int_total_dam_enemy, engine::BigInt(0));
    EXPECT_GT(pvp->int_total_dam, engine::BigInt(0));  // the opponent fired back
    EXPECT_NE(q.find("usr_nickname="), std::string::npos);
    eng.advance(0.1);
    EXPECT_TRUE(shown(pvp->win_pvp_result));
    EXPECT_TRUE(shown(pvp->win_pvp_result_win));
    EXPECT_FALSE(shown(pvp->win_pvp_result_lose));
    // In "ok.2.win.15" the 2 is the ticket count and the 15 the points shown in brackets. The ruby
    // goes from 10000 to 10200.
    EXPECT_EQ(text(pvp->txt_pvp_result_point), "+3점(15)");
    EXPECT_EQ(text(pvp->txt_pvp_result_ticket), "x2장");
    EXPECT_EQ(prefs.get_text("ruby"), "10200");

    // Another duel from the result window: the flag stays set and one timer runs.
    duel(ok_ticket(1, record()));
    EXPECT_TRUE(sc->isPvP);
    EXPECT_FALSE(shown(pvp->win_pvp_result));
    // The half-second delay opens a gap between the end of the race and the verdict, in which the
    // window can be checked while still blank.
    fake->reply(kPvpResult, Fake::body("ok.1.lose.14", 0.5));
    eng.advance(10.0);
    // Until its reply is in, the window shows nothing of the last duel's verdict.
    EXPECT_TRUE(shown(pvp->win_pvp_result));
    EXPECT_EQ(text(pvp->txt_pvp_result_point), "");
    EXPECT_FALSE(shown(pvp->win_pvp_result_win));
    eng.advance(0.6);
    // Two requests for two duels show that the first duel's timer did not fire again. The loss
    // adds 200 ruby as well, from 10200 to 10400.
    EXPECT_EQ(sent(kPvpResult), 2u);
    EXPECT_TRUE(shown(pvp->win_pvp_result_lose));
    EXPECT_EQ(text(pvp->txt_pvp_result_point), "-1점(14)");
    EXPECT_EQ(prefs.get_text("ruby"), "10400");

    // Leaving gives the stage back.
    pvp->okExitPvP();
    eng.advance(3.1);
    EXPECT_FALSE(sc->isPvP);
    EXPECT_FALSE(shown(pvp->pvp_widget));
    EXPECT_FALSE(shown(mm->pvp_usr));
}

TEST_F(DuelTest, LeavingMidDuelSendsNoResult) {
    duel();
    eng.advance(4.0);
    pvp->win_exitPvP();
    EXPECT_TRUE(shown(pvp->win_pvp_exit));
    pvp->okExitPvP();
    // Twelve seconds outlast both the rest of the 10 s race and the exit fade, so a timer left
    // running would have sent its result by now.
    eng.advance(12.0);
    EXPECT_EQ(sent(kPvpResult), 0u);
    EXPECT_FALSE(sc->isPvP);
    EXPECT_EQ(prefs.get_text("ruby"), "10000");
}

TEST_F(DuelTest, RankingFillsItsSlotsAndWaitsOutItsCoolDown) {
    fake->reply(kPvpRank, Fake::body("DB 선택 실패"));
    pvp->openWin();
    eng.advance(0.1);
    EXPECT_EQ(msg(), "통신에 실패하였습니다.");
    // A failed load leaves the flag set, so the ranking can be asked for again at once. Only the
    // successful load below clears it and starts the cool-down.
    EXPECT_TRUE(pvp->isLoadRank);

    // The first group is the player's own rank, name and points, each "[line**]" adds one ranked
    // row, and the number after "[ticket**]" replaces the ticket count.
    fake->reply(
        kPvpRank,
        Fake::body("7[comma**]던전왕[comma**]30[line**]1[comma**]a[comma**]99[line**]2[comma**]b[comma**]"
                   "90[line**]3[comma**]c[comma**]80[ticket**]6"));
    pvp->openRank();
    eng.advance(0.1);
    EXPECT_EQ(text(pvp->my_rank), "7위");
    EXPECT_EQ(text(pvp->my_point), "30");
    EXPECT_EQ(text(pvp->usr_rank_info[2]->child(0)), "3위");
    EXPECT_EQ(text(pvp->usr_rank_info[2]->child(1)), "c");
    // Three rows fill slots 0 to 2, and the remaining slots up to 49 must stay blank.
    for (int i = 3; i < 50; ++i)
        EXPECT_EQ(text(pvp->usr_rank_info[static_cast<std::size_t>(i)]->child(0)), "") << i;
    EXPECT_EQ(prefs.get_int("pvp_ticket"), 6);
    EXPECT_EQ(text(pvp->txt_pvp_ticket), "x6장");
    EXPECT_FALSE(pvp->isLoadRank);

    const std::size_t loads = sent(kPvpRank);
    // About 10.5 s after the load the toast still counts 289 s, and asking again sends nothing.
    // The further 291 s bring the total to about 301.5 s, when the flag is set again.
    eng.advance(10.4);
    clear_banners();
    pvp->openRank();
    EXPECT_EQ(msg(), "289초 후에 랭킹이 갱신됩니다.");
    EXPECT_EQ(sent(kPvpRank), loads);
    eng.advance(291.0);
    EXPECT_TRUE(pvp->isLoadRank);
}

TEST_F(DuelTest, DupLoadsTheDupSceneAndTouchesNoRecord) {
    // A known nickname is stored first, so that any write of an opponent record would show as a
    // changed value.
    prefs.set_text("usr_nickname", "지난상대");
    fake->reply(kTicket, Fake::body("dup"));
    pvp->startPvp();
    eng.advance(0.5);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
    EXPECT_EQ(prefs.get_text("usr_nickname"), "지난상대");
    EXPECT_EQ(prefs.get_int("pvp_ticket"), 4);
}

}  // namespace
