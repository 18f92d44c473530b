// The upload of the user state end to end: the real stand-in server on loopback, the real HTTP
// client and the encrypted store on disk. A played session uploads its state, and the next start's
// login hands it back; an upload under a stale login code or with a tampered Key changes nothing.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "e2e/game_start.hpp"
#include "engine/headless.hpp"
#include "engine/base/md5.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/saveData.hpp"

namespace {

using e2e::Start;

std::string stored(server::EmbeddedServer& srv, const std::string& gid, const std::string& key) {
    std::string value;
    EXPECT_TRUE(srv.server().store().read(
        [&](server::Tx& tx) { value = tx.load_values(*tx.find_account(gid))[key]; }));
    return value;
}

// Every item kind's counts, ever-owned flags and equipped grade go up in the upload and come back
// with the next login, each under its own kind and grade: a list sent or stored under another
// kind shows. Counts sit on even grades (a count also marks its grade owned when it comes back),
// the flags of odd grades in a pattern of their own for each kind.
TEST(UploadEndToEnd, EveryItemKindRoundTripsUnderItsOwnKeys) {
    struct Kind {
        const char* word;
        int grades;
    };
    const Kind kinds[] = {{"helmet", 30}, {"jjokki", 30}, {"gun", 40},      {"hand", 30},
                          {"foot", 30},   {"knife", 30},  {"small_gun", 30}};
    auto count = [](int k, int g) { return g % 2 == 0 ? 100 * (k + 1) + g : 0; };
    auto owned = [&](int k, int g) { return g % 2 == 0 || ((g - 1) / 2 + k) % 7 == 0 ? 1 : 0; };

    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    {
        Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("종류왕"));
        for (int k = 0; k < 7; ++k) {
            const std::string word = kinds[k].word;
            for (int g = 1; g <= kinds[k].grades; ++g) {
                s.eng.prefs.set_int("cnt_" + word + std::to_string(g), count(k, g));
                s.eng.prefs.set_int("has_" + word + std::to_string(g), owned(k, g));
            }
            s.eng.prefs.set_int("e_" + word, k + 3);
        }
        ASSERT_TRUE(s.upload());
        ASSERT_EQ(s.eng.scenes.active_name(), "MainScene");
    }
    Start s(w);
    ASSERT_NO_FATAL_FAILURE(s.enter());
    for (int k = 0; k < 7; ++k) {
        const std::string word = kinds[k].word;
        for (int g = 1; g <= kinds[k].grades; ++g) {
            EXPECT_EQ(s.eng.prefs.get_int("cnt_" + word + std::to_string(g)), count(k, g)) << word << g;
            EXPECT_EQ(s.eng.prefs.get_int("has_" + word + std::to_string(g)), owned(k, g)) << word << g;
        }
        EXPECT_EQ(s.eng.prefs.get_int("e_" + word), k + 3) << word;
    }
}

TEST(UploadEndToEnd, APlayedStateRoundTripsAndStaleOrTamperedUploadsChangeNothing) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    server::EmbeddedServer& srv = *w.srv;

    std::string gid, old_code, gold;
    int step = 0;
    {
        Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("저장왕"));
        ASSERT_NE(game::saveData::Instance(), nullptr);
        engine::HeadlessRun run;
        run.game_seconds = 60;
        engine::run_headless(s.eng, run);
        auto& prefs = s.eng.prefs;
        // What the battle does not touch, besides what it does.
        prefs.set_int("cnt_helmet5", 3);
        prefs.set_int("has_helmet5", 1);
        prefs.set_int("e_gun", 4);
        prefs.set_int("order_num16", 2);
        prefs.set_int("collect_7", 1);
        prefs.set_int("enhence2_lv", 5);
        prefs.set_text("ruby", "777");
        gold = prefs.get_text("gold");
        step = prefs.get_int("step");
        ASSERT_TRUE(s.upload());
        EXPECT_EQ(s.eng.scenes.active_name(), "MainScene");
        gid = prefs.get_text("gid");
        old_code = prefs.get_text("login_code");
    }
    ASSERT_NE(gold, "0") << "the battle paid gold";
    EXPECT_EQ(stored(srv, gid, "gold"), gold);

    {
        Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& prefs = s.eng.prefs;
        // The login of this start restored what the last one uploaded.
        EXPECT_EQ(prefs.get_int("cnt_helmet5"), 3);
        EXPECT_EQ(prefs.get_int("has_helmet5"), 1);
        EXPECT_EQ(prefs.get_int("e_gun"), 4);
        EXPECT_EQ(prefs.get_int("order_num16"), 2);
        EXPECT_EQ(prefs.get_int("collect_7"), 1);
        EXPECT_EQ(prefs.get_int("enhence2_lv"), 5);
        EXPECT_EQ(prefs.get_text("ruby"), "777");
        EXPECT_EQ(prefs.get_int("step"), step);
        EXPECT_NE(prefs.get_text("login_code"), old_code);

        // A tampered Key: refused, nothing stored.
        prefs.set_int("cnt_helmet5", 7);
        auto* com = game::Communicator::Instance();
        auto args = game::saveData::user_state(0, 0, 10000001, 10000002);
        std::string url =
            com->request_url(com->fn_item_update, std::span<const game::Arg>(args), game::Signature{1, 2});
        const std::string key = "&Key=" + engine::md5_hex("777" + gid + "12");
        auto at = url.find(key);
        ASSERT_NE(at, std::string::npos);
        url.replace(at, key.size(), "&Key=" + engine::md5_hex("999999" + gid + "12"));
        auto reply = s.eng.http().get_timed(url, 3.0);
        ASSERT_TRUE(s.run_until([&] { return reply.ready(); }));
        EXPECT_EQ(reply.value().text, "refused");
        EXPECT_EQ(stored(srv, gid, "cnt_helmet5"), "3");

        // An upload under the last start's login code: "dup", and the game ends in "dupScene".
        prefs.set_text("login_code", old_code);
        ASSERT_TRUE(s.upload());
        EXPECT_EQ(s.eng.scenes.active_name(), "dupScene");
        EXPECT_EQ(stored(srv, gid, "cnt_helmet5"), "3");
    }
}

}  // namespace
