// End to end: the stage ranking against the real stand-in server, with accounts at several steps.
#include <gtest/gtest.h>

#include "e2e/game_start.hpp"
#include "game/core/saveData.hpp"
#include "game/meta/Game_rank.hpp"
#include "server/store.hpp"

namespace {

// Another player, written straight into the server's store.
void add_player(server::EmbeddedServer& srv, const std::string& gid, const std::string& nick, int step) {
    ASSERT_TRUE(srv.server().store().write([&](server::Tx& tx) {
        server::Account a = tx.create_account(gid, "dev-" + gid, "code", {{"step", std::to_string(step)}});
        tx.set_nickname(a.id, nick, std::to_string(20000000 + step));
        tx.put_values(a.id, {{"kills", "3"}, {"e_gun", "5"}});
    }));
}

// A missing child or text gives an empty string, so a comparison fails readably instead of
// dereferencing null. The row itself is not checked: `row` must index an existing entry of
// usrinfo.
std::string row_text(const game::Game_rank& r, std::size_t row, std::size_t child) {
    const auto* o = r.usrinfo[row]->child(child);
    return o && o->text() ? o->text()->text : std::string();
}

TEST(RankEndToEnd, PlayersAtSeveralStepsGetTheRanksTheServerComputes) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    add_player(*w.srv, "p1900", "끝판왕", 1900);
    add_player(*w.srv, "p500", "중수", 500);
    add_player(*w.srv, "p137", "선배", 137);  // older than the player at the same step
    add_player(*w.srv, "p10", "초보", 10);

    // Declared outside the block so the grade seen in the first session can be compared after the
    // second login.
    int mark = -1;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("랭커"));
        // The same step as p137, which sets up the tie.
        s.eng.prefs.set_int("step", 137);
        auto* sd = game::saveData::Instance();
        sd->compose = sd->save = true;
        ASSERT_EQ(sd->save_item(), game::saveData::Asked::started);
        // The ranking is opened only after the upload has ended, since the server ranks by the
        // step it holds.
        ASSERT_TRUE(s.run_until([&] { return !sd->busy() && sd->saveed; }));

        auto& rank = *game::Game_rank::Instance();
        rank.openWindow();
        ASSERT_TRUE(s.run_until([&] { return !rank.isLoadRank; }));
        // Steps 1900 and 500 are ahead, and p137 wins the tie at 137, so the player is 4th of 5:
        // four added accounts and this one.
        EXPECT_EQ(s.eng.prefs.get_int("rank"), 4);
        EXPECT_EQ(rank.TotalUnerCount, 5);
        mark = rank.getGrade(137, 4, 5);
        EXPECT_EQ(s.eng.prefs.get_int("mark"), mark);
        EXPECT_EQ(row_text(rank, 0, 14), "[1위] 끝판왕");
        EXPECT_EQ(row_text(rank, 1, 14), "[2위] 중수");
        EXPECT_EQ(row_text(rank, 2, 14), "[3위] 선배");
        EXPECT_EQ(row_text(rank, 3, 14), "[4위] 랭커");
        EXPECT_EQ(row_text(rank, 4, 15), "스테이지 1-10");
        EXPECT_EQ(row_text(rank, 0, 16), "해당 스테이지 킬수 : 3마리");
        // Five players fill rows 0 to 4, so the sixth row stays hidden.
        EXPECT_FALSE(rank.usrinfo[5]->shown());
    }
    // A fresh login restores the same rank and grade.
    e2e::Start s(w);
    ASSERT_NO_FATAL_FAILURE(s.enter());
    EXPECT_EQ(s.eng.prefs.get_int("rank"), 4);
    EXPECT_EQ(s.eng.prefs.get_int("mark"), mark);
}

}  // namespace
