#pragma once
// End-to-end helpers: the real stand-in server on loopback in a private folder, and one start of
// the game against it with the real HTTP client and the encrypted store on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/services.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/saveData.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/driver.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#include "support/temp_dir.hpp"

namespace e2e {

// The server and the game's data folder. Made before the starts, so each start's connections are
// closed before the server stops.
struct World {
    test_support::TempDir dir;
    std::unique_ptr<server::EmbeddedServer> srv;
    std::string data = dir.path + "/game";
    std::string error;

    World() {
        srv = server::EmbeddedServer::start(dir.path + "/server.db", error);
        std::filesystem::create_directories(data);
    }
    bool ok() const { return !dir.path.empty() && srv != nullptr; }
    std::string base() const { return srv ? srv->base_address() : std::string(); }
};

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
    explicit Start(const World& w) : Start(w.data, w.base()) {}

    // Frames until `done`; while a request is on the wire the server gets real time to answer.
    bool run_until(const std::function<bool()>& done) { return engine::run_frames_until(eng, done, 30); }
    bool road_done() {
        auto* g = game::gps_login::Instance();
        return g && g->road() >= game::gps_login::Road::ready;
    }
    bool in_main_scene() { return eng.scenes.active_name() == "MainScene"; }
    bool shown(const std::string& path) {
        auto* o = eng.scenes.find("Canvas/" + path);
        return o && o->visible();
    }
    bool press(const std::string& path) { return eng.input.press("Canvas/" + path); }
    game::gps_login& login() { return *game::gps_login::Instance(); }
    game::make_nickname& nick() { return *game::make_nickname::Instance(); }

    // A forced upload, as the exit dialog makes it; true once its reply is in.
    bool upload() {
        auto* s = game::saveData::Instance();
        s->compose = true;
        s->save = true;
        if (s->save_item() != game::saveData::Asked::started) return false;
        return run_until([] {
            auto* sd = game::saveData::Instance();
            return !sd || (!sd->busy() && sd->saveed);
        });
    }

    // The title road into the main scene as the game's headless run takes it; on a first start
    // (a nickname given) with the terms and the name.
    void enter(const std::string& first_nickname = {}) {
        std::string told;
        game::road_driver road(eng, {true, !first_nickname.empty(), first_nickname},
                               [&told](const std::string& line) { told += line + "\n"; });
        ASSERT_TRUE(road.run(30)) << told;
        ASSERT_EQ(road.state(), game::road_driver::State::in_main_scene) << told;
        eng.advance(0);
        // The offline reward's window opens over the screen at every start of the scene.
        ASSERT_TRUE(run_until([this] { return shown("off_line_rwd/win_obj"); }));
        offline_reward = text_of("off_line_rwd/win_obj/panel/txt_gold");
        press("off_line_rwd/win_obj/panel/bt_ok");
    }
    // The gold the offline reward of this start credited, as its window showed it.
    std::string offline_reward;
    std::string text_of(const std::string& path) {
        auto* o = eng.scenes.find("Canvas/" + path);
        return o && o->text() ? o->text()->text : std::string();
    }
};

}  // namespace e2e
