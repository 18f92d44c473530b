// The upload of the user state end to end: the real stand-in server on loopback, the real HTTP
// client and the encrypted store on disk. A played session uploads its state, and the next start's
// login hands it back; an upload under a stale login code or with a tampered Key changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/http.hpp"
#include "engine/md5.hpp"
#include "engine/services.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/saveData.hpp"
#include "game/data/loader.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#include "support/temp_dir.hpp"

namespace {

using test_support::TempDir;

// One start of the game against the server at `base`, with its data in `dir`, up to the main scene.
struct Start {
    engine::Engine eng;

    Start(const std::string& dir, const std::string& base) {
        eng.settings.set("data_dir", dir);
        eng.settings.set("server_address", base);
        auto services = engine::install_real_services(eng, true);
        EXPECT_TRUE(services.ok) << services.message;
        EXPECT_FALSE(game::data::ensure_tables());
        game::register_scenes(eng);
        eng.scenes.load("StartScene");
    }

    // Frames until `done`; while a request is on the wire the server gets real time to answer.
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng.step_frame();
            if (eng.http().pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool press(const std::string& path) { return eng.input.press("Canvas/" + path); }

    // The title road, with the terms and the nickname on a first start, into the main scene.
    void enter(bool first) {
        ASSERT_TRUE(run_until([] {
            auto* g = game::gps_login::Instance();
            return g && g->road() >= game::gps_login::Road::ready;
        }));
        if (first) {
            ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check1"));
            ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
            ASSERT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
            eng.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field")->input_field()->text =
                "저장왕";
            ASSERT_TRUE(press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
            ASSERT_TRUE(run_until([] {
                auto* n = game::make_nickname::Instance();
                return n && n->hasNickname;
            }));
            ASSERT_TRUE(press("make_nickname/win_err_nickname/panel/bt_err_nickname"));
        }
        ASSERT_TRUE(press("gameTerms/startBt"));
        ASSERT_TRUE(run_until([this] { return eng.scenes.active_name() == "MainScene"; }));
        eng.advance(0);
        ASSERT_NE(game::saveData::Instance(), nullptr);
    }

    // A forced upload, as the exit dialog makes it; true once its reply is in.
    bool upload() {
        auto* s = game::saveData::Instance();
        s->compose = true;
        s->save = true;
        if (s->save_item() != game::saveData::Asked::started) return false;
        return run_until([this] {
            auto* sd = game::saveData::Instance();
            return !sd || (!sd->busy() && sd->saveed);
        });
    }
};

std::string stored(server::EmbeddedServer& srv, const std::string& gid, const std::string& key) {
    std::string value;
    EXPECT_TRUE(srv.server().store().read(
        [&](server::Tx& tx) { value = tx.load_values(*tx.find_account(gid))[key]; }));
    return value;
}

TEST(UploadEndToEnd, APlayedStateRoundTripsAndStaleOrTamperedUploadsChangeNothing) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string error;
    auto srv = server::EmbeddedServer::start(dir.path + "/server.db", error);
    ASSERT_TRUE(srv) << error;
    const std::string data = dir.path + "/game";
    std::filesystem::create_directories(data);

    std::string gid, old_code, gold;
    int step = 0;
    {
        Start s(data, srv->base_address());
        ASSERT_NO_FATAL_FAILURE(s.enter(true));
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
    EXPECT_EQ(stored(*srv, gid, "gold"), gold);

    {
        Start s(data, srv->base_address());
        ASSERT_NO_FATAL_FAILURE(s.enter(false));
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
        EXPECT_EQ(stored(*srv, gid, "cnt_helmet5"), "3");

        // An upload under the last start's login code: "dup", and the game ends in "dupScene".
        prefs.set_text("login_code", old_code);
        ASSERT_TRUE(s.upload());
        EXPECT_EQ(s.eng.scenes.active_name(), "dupScene");
        EXPECT_EQ(stored(*srv, gid, "cnt_helmet5"), "3");
    }
}

}  // namespace
