#pragma once
// "MainScene" as the game builds it, on the scene clock with the fake transport, for the main
// screen's shell, the guide chain and the ranking. The scene is loaded but not started: a test
// sets the store first, then calls begin() (the scene start at t = 0).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/data/loader.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/scenes/scenes.hpp"
#include "server/query.hpp"
#include "support/offline_reward.hpp"

namespace meta_test {

class MetaScene : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    engine::FakeHttpTransport* fake = eng.fake_http();
    engine::AudioRecorder& rec = eng.audio().recorder();

    MetaScene() {
        EXPECT_FALSE(game::data::ensure_tables().has_value());
        eng.settings.set("server_address", std::string("http://127.0.0.1:9"));
        prefs.set_int("efs_on", 1);
        prefs.set_text("gid", "g123");
        prefs.set_text("ruby", "0");
        prefs.set_text("login_code", "c0de");
        prefs.set_int("step", 1);
        game::Sound::create(eng.scenes.root());
        game::register_scenes(eng);
        test_support::answer_offline_reward(*fake);
        eng.scenes.load("MainScene");
        // The upload answers; its reply does not matter here.
        fake->reply_always("zelk_item_update_ver_s5.php", engine::FakeHttpTransport::body("ok"));
    }

    // The scene start at t = 0. The soldier holds his fire: kills would report guide progress of
    // their own.
    void begin() {
        eng.advance(0);
        test_support::settle_offline_reward(eng);
        if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
    }
    void at(double t) { eng.advance_to(t); }

    engine::GameObject* find(const std::string& path) const { return eng.scenes.find("Canvas/" + path); }
    bool shown_at(const std::string& path) const {
        auto* o = find(path);
        return o && o->visible();
    }
    static std::string text_of(const engine::GameObject* o) {
        return o && o->text() ? o->text()->text : std::string();
    }
    // The last text of a banner: the main one, the system one, the guide one.
    std::string msg() const { return text_of(banner(game::alert_toast::Instance()->img_toast1, false)); }
    std::string system_msg() const { return text_of(banner(game::alert_toast::Instance()->img_system, true)); }
    std::string guide_msg() const { return text_of(banner(game::alert_toast::Instance()->img_guide, true)); }
    void clear_banners() {
        auto* t = game::alert_toast::Instance();
        for (auto [b, deep] : {std::pair{t->img_toast1, false}, {t->img_system, true}, {t->img_guide, true}})
            if (auto* o = banner(b, deep); o && o->text()) o->text()->text.clear();
    }
    std::size_t heard(const std::string& clip) const { return rec.heard(clip); }

    // Decoded queries of the requests to a script.
    std::vector<std::map<std::string, std::string>> queries(const std::string& script) const {
        std::vector<std::map<std::string, std::string>> out;
        for (const std::string& url : fake->requests_to(script)) {
            auto q = server::parse_query(url.substr(url.find('?') + 1));
            auto& m = out.emplace_back();
            if (q)
                for (const auto& [k, v] : q->pairs()) m[k] = v;
        }
        return out;
    }

private:
    static engine::GameObject* banner(engine::GameObject* b, bool deep) {
        if (!b) return nullptr;
        return deep ? (b->child(0) ? b->child(0)->child(4) : nullptr) : b->child(0);
    }
};

}  // namespace meta_test
