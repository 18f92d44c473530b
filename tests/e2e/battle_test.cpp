// The stage battle end to end: a new account takes the title road against the real stand-in
// server on loopback, enters the main scene and plays ten minutes of game time headless, the
// player's part (the boss button) played by the headless report. It gets past the first boss.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/battle/battle_report.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/make_nickname.hpp"
#include "game/data/loader.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#include "support/temp_dir.hpp"

namespace {

using test_support::TempDir;

std::string read_all(std::FILE* f) {
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    return out;
}

TEST(BattleEndToEnd, ANewAccountPlaysTenMinutesAndGetsPastTheFirstBoss) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string error;
    auto srv = server::EmbeddedServer::start(dir.path + "/server.db", error);
    ASSERT_TRUE(srv) << error;
    const std::string data = dir.path + "/game";
    std::filesystem::create_directories(data);

    engine::Engine eng;
    eng.settings.set("data_dir", data);
    eng.settings.set("server_address", srv->base_address());
    auto services = engine::install_real_services(eng, true);
    ASSERT_TRUE(services.ok) << services.message;
    ASSERT_FALSE(game::data::ensure_tables());
    game::register_scenes(eng);
    eng.scenes.load("StartScene");

    // The title road against real time: requests get time to be answered.
    auto run_until = [&eng](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng.step_frame();
            if (eng.http().pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    auto press = [&eng](const std::string& path) { return eng.input.press("Canvas/" + path); };
    ASSERT_TRUE(run_until([] {
        auto* g = game::gps_login::Instance();
        return g && g->road() >= game::gps_login::Road::ready;
    }));
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check1"));
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
    eng.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field")->input_field()->text =
        "사격수7";
    ASSERT_TRUE(press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
    ASSERT_TRUE(run_until([] {
        auto* n = game::make_nickname::Instance();
        return n && n->hasNickname;
    }));
    ASSERT_TRUE(press("make_nickname/win_err_nickname/panel/bt_err_nickname"));
    ASSERT_TRUE(press("gameTerms/startBt"));
    ASSERT_TRUE(run_until([&eng] { return eng.scenes.active_name() == "MainScene"; }));
    ASSERT_NE(game::game_scene1::Instance(), nullptr);
    EXPECT_EQ(eng.prefs.get_int("step"), 1);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        game::battle_report report(out, false);
        engine::HeadlessRun run;
        run.game_seconds = 600;
        run.on_progress = [&report](double t) { report.on_progress(t); };
        EXPECT_NEAR(engine::run_headless(eng, run), 600, 1e-6);
        report.summary(600, 1);
    }
    std::string log = read_all(out);
    std::fclose(out);

    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
    EXPECT_GT(eng.prefs.get_int("step"), 1) << log;
    EXPECT_NE(log.find("cleared STAGE 1-1"), std::string::npos) << log;
    EXPECT_NE(log.find("boss kills"), std::string::npos);
    auto gold = engine::BigInt::parse(eng.prefs.get_text("gold"));
    ASSERT_TRUE(gold);
    EXPECT_GT(*gold, engine::BigInt(0));
    EXPECT_GT(engine::BigInt::parse(eng.prefs.get_text("total_kills")).value_or(engine::BigInt()),
              engine::BigInt(50));
}

}  // namespace
