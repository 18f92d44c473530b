#pragma once
// The enhancement screen as "MainScene" builds it, on the scene clock with the fake transport:
// the battle holds no kills (its monsters cannot be killed), the guide chain is done unless a test
// says otherwise, and the upload answers.
#include <gtest/gtest.h>

#include <string>

#include "engine/http.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/meta/tab_manager.hpp"

namespace growth_test {

using Fake = engine::FakeHttpTransport;

class GrowthTest : public battle_test::BattleTest {
protected:
    Fake* fake = eng.fake_http();
    game::bottom_tab_enhence_list* list = nullptr;
    game::game_enhence* ge = nullptr;

    GrowthTest() {
        eng.settings.set("server_address", std::string("http://127.0.0.1:9"));
        prefs.set_text("gid", "g123");
        prefs.set_text("ruby", "0");
        prefs.set_text("gold", "0");
        prefs.set_text("login_code", "c0de");
        prefs.set_int("guide", 13);
        for (int i = 1; i <= 9; ++i) prefs.set_int("enhence" + std::to_string(i) + "_lv", 1);
        fake->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
        // "dupScene" and the other scenes a reply may load.
        game::register_scenes(eng);
    }
    // The scene start, and a frame so the lists have laid out their rows.
    void start() {
        begin();
        eng.step_frame();
        list = game::bottom_tab_enhence_list::Instance();
        ge = game::game_enhence::Instance();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(ge, nullptr);
    }
    static std::string text(const engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    // The centre of an object on the canvas.
    static engine::Vec2 centre(const engine::GameObject* o) {
        engine::Rect r = o->world_rect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Lets the button sounds re-arm and the flashes end.
    void pause() { eng.advance(0.2); }
    int level(int row) { return prefs.get_int("enhence" + std::to_string(row + 1) + "_lv"); }
};

}  // namespace growth_test
