#pragma once
// End-to-end helpers: the real stand-in server on loopback in a private folder, and one start of
// the game against it with the real HTTP client and the encrypted store on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/saveData.hpp"
#include "common/data/loader.hpp"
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

    // A first start's terms and nickname.
    void agree_and_name(const std::string& nickname) {
        ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check1"));
        ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
        ASSERT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
        eng.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field")->input_field()->text = nickname;
        ASSERT_TRUE(press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
        ASSERT_TRUE(run_until([this] { return nick().hasNickname; }));
        ASSERT_TRUE(press("make_nickname/win_err_nickname/panel/bt_err_nickname"));
    }

    // The title road into the main scene; on a first start (a nickname given) with terms and name.
    void enter(const std::string& first_nickname = {}) {
        ASSERT_TRUE(run_until([this] { return road_done(); }));
        if (!first_nickname.empty()) agree_and_name(first_nickname);
        ASSERT_TRUE(press("gameTerms/startBt"));
        ASSERT_TRUE(run_until([this] { return in_main_scene(); }));
        eng.advance(0);
    }
};

}  // namespace e2e
