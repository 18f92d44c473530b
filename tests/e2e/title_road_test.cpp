// The title road end to end: the real stand-in server on loopback, the real HTTP client and the
// encrypted store on disk. A first start takes the terms and a nickname and enters the main
// scene; a second start from the same store restores the same account.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/core/gameTerms.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/initData.hpp"
#include "game/core/make_nickname.hpp"
#include "game/data/loader.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#include "support/temp_dir.hpp"

namespace {

using Road = game::gps_login::Road;

using test_support::TempDir;

// One start of the game against the server at `base`, with its data in `dir`.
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
    bool road_done() {
        auto* g = game::gps_login::Instance();
        return g && g->road() >= Road::ready;
    }
    bool in_main_scene() { return eng.scenes.active_name() == "MainScene"; }
    bool shown(const std::string& path) {
        auto* o = eng.scenes.find("Canvas/" + path);
        return o && o->visible();
    }
    bool press(const std::string& path) { return eng.input.press("Canvas/" + path); }
    game::gps_login& login() { return *game::gps_login::Instance(); }
    game::make_nickname& nick() { return *game::make_nickname::Instance(); }
};

TEST(TitleRoadEndToEnd, AFirstStartCreatesTheAccountAndASecondStartRestoresIt) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string error;
    // Made before the starts, so each start's connections are closed before the server stops.
    auto srv = server::EmbeddedServer::start(dir.path + "/server.db", error);
    ASSERT_TRUE(srv) << error;
    const std::string data = dir.path + "/game";
    std::filesystem::create_directories(data);

    std::string gid, first_code;
    {
        Start s(data, srv->base_address());
        ASSERT_TRUE(s.run_until([&] { return s.road_done(); }));
        ASSERT_EQ(s.login().road(), Road::ready);
        gid = s.eng.prefs.get_text("gid");
        EXPECT_FALSE(gid.empty());
        EXPECT_EQ(s.login().gid, gid);
        first_code = s.eng.prefs.get_text("login_code");
        EXPECT_FALSE(first_code.empty());
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "");

        // First start: the terms, then the nickname.
        ASSERT_TRUE(s.shown("gameTerms/win_term"));
        EXPECT_FALSE(s.shown("gameTerms/startBt"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_check1"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_check2"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_agree"));
        ASSERT_TRUE(s.shown("make_nickname/win_make_nickname"));
        s.eng.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field")->input_field()->text =
            " 용사01 ";
        ASSERT_TRUE(s.press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
        ASSERT_TRUE(
            s.run_until([&] { return s.nick().hasNickname || s.shown("make_nickname/win_err_nickname"); }));
        ASSERT_TRUE(s.nick().hasNickname);
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "용사01");
        ASSERT_TRUE(s.press("make_nickname/win_err_nickname/panel/bt_err_nickname"));

        // The tap, and the main scene behind the bar.
        ASSERT_TRUE(s.press("gameTerms/startBt"));
        EXPECT_TRUE(game::initData::Instance()->isTouch);
        ASSERT_TRUE(s.run_until([&] { return s.in_main_scene(); }));
    }
    {
        Start s(data, srv->base_address());
        ASSERT_TRUE(s.run_until([&] { return s.road_done(); }));
        ASSERT_EQ(s.login().road(), Road::ready);
        EXPECT_EQ(s.eng.prefs.get_text("gid"), gid);
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "용사01");
        EXPECT_FALSE(s.eng.prefs.get_text("usertag").empty());  // given with the name, back with this login
        EXPECT_NE(s.eng.prefs.get_text("login_code"), first_code);
        EXPECT_EQ(s.eng.prefs.get_int("game_term"), 1);  // kept in the store on disk
        EXPECT_TRUE(s.nick().hasNickname);
        EXPECT_FALSE(s.shown("gameTerms/win_term"));
        EXPECT_FALSE(s.shown("make_nickname/win_make_nickname"));
        EXPECT_EQ(s.eng.prefs.get_int("rank"), 1);
        ASSERT_TRUE(s.press("gameTerms/startBt"));
        ASSERT_TRUE(s.run_until([&] { return s.in_main_scene(); }));
    }
}

}  // namespace
