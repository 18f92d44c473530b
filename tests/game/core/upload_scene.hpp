#pragma once
// A small main scene for the uploader and the back key: the server link, the overlays and
// messages, the uploader, the maintenance notice, the exit dialog and the two owners of the
// reported rubies, on the scene clock with the fake transport. The scene is loaded but not started:
// a test sets the store first, then calls begin() (the scene start at t = 0).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_inspect.hpp"
#include "game/core/system_manager.hpp"
#include "game/core/toastMessage.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/scenes/scenes.hpp"
#include "server/query.hpp"

namespace upload_test {

using Fake = engine::FakeHttpTransport;
inline constexpr const char* kScript = "zelk_item_update_ver_s5.php";

class UploadScene : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    Fake* fake = eng.fake_http();
    engine::AudioRecorder& rec = eng.audio().recorder();
    game::saveData* sd = nullptr;

    UploadScene() {
        eng.settings.set("server_address", std::string("http://127.0.0.1:9"));
        prefs.set_int("efs_on", 1);
        game::Sound::create(eng.scenes.root());
        eng.scenes.register_scene("MainScene", [](engine::GameObject& root) {
            engine::GameObject& canvas = game::make_canvas(root);
            game::Communicator::create(canvas);
            game::saveData::create(canvas);
            canvas.add_child("guide_quest").add_component<game::guide_quest>();
            canvas.add_child("ruby_rwd").add_component<game::ruby_rwd>();
            game::system_manager::create(canvas);
            game::server_inspect::create(canvas);
            game::loading_server::create(canvas);
            game::alert_toast::create(canvas);
            game::toastMessage::create(canvas);
            game::alertMessage::create(canvas);
        });
        eng.scenes.register_scene("dupScene", [](engine::GameObject& root) { root.add_child("dup"); });
        eng.scenes.register_scene("blackScene", [](engine::GameObject& root) { root.add_child("black"); });
        eng.scenes.register_scene("inspectScene", game::build_inspect_scene);
        eng.scenes.load("MainScene");
        sd = game::saveData::Instance();
        prefs.set_text("gid", "g123");
        prefs.set_text("ruby", "0");
        prefs.set_text("login_code", "c0de");
    }

    void begin() { eng.advance(0); }
    void at(double t) { eng.advance_to(t); }

    // Marks a change and asks, as a feature does; `force` skips the cool-down.
    game::saveData::Asked ask(bool force = false) {
        sd->compose = true;
        if (force) sd->save = true;
        return sd->save_item();
    }

    std::vector<std::string> uploads() const { return fake->requests_to(kScript); }

    // The decoded query of an upload as the server reads it.
    static std::map<std::string, std::string> query(const std::string& url) {
        auto q = server::parse_query(url.substr(url.find('?') + 1));
        std::map<std::string, std::string> out;
        if (q)
            for (const auto& [k, v] : q->pairs()) out[k] = v;
        return out;
    }
    static std::vector<std::string> keys(const std::string& url) {
        std::vector<std::string> out;
        auto q = server::parse_query(url.substr(url.find('?') + 1));
        if (q)
            for (const auto& [k, v] : q->pairs()) out.push_back(k);
        return out;
    }

    bool shown(const std::string& path) const {
        auto* o = eng.scenes.find(path);
        return o && o->visible();
    }
    bool loading() const { return shown("Canvas/loading_server/win_loading"); }
    std::string banner() const {
        auto* t = game::alert_toast::Instance();
        auto* txt = t && t->img_toast1 ? t->img_toast1->child(0) : nullptr;
        return txt && txt->text() ? txt->text()->text : std::string();
    }
    static std::string text_of(engine::GameObject* o) {
        return o && o->text() ? o->text()->text : std::string();
    }
};

}  // namespace upload_test
