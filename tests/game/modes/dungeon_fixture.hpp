#pragma once
// The dungeon as "MainScene" builds it, on the scene clock with the fake transport: a player past
// every dungeon level's step with tickets and rubies, whose targets die to one shot unless a test
// says otherwise. A test sets the store and the replies, then calls start().
#include <gtest/gtest.h>

#include <string>

#include "engine/http.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/ui/kit.hpp"

namespace modes_test {

using Fake = engine::FakeHttpTransport;

class DungeonTest : public battle_test::BattleTest {
protected:
    Fake* fake = eng.fake_http();
    game::Game_dungeon* d = nullptr;

    static constexpr const char* kKey = "zelk_dungeon_key.php";
    static constexpr const char* kResult = "zelk_dungeon_result_ver7.php";
    static constexpr const char* kPass = "zelk_dungeon_free_pass_ver9.php";

    DungeonTest() {
        eng.settings.set("server_address", std::string("http://127.0.0.1:9"));
        prefs.set_text("gid", "g123");
        prefs.set_text("ruby", "10000");
        prefs.set_text("gold", "0");
        prefs.set_text("login_code", "c0de");
        prefs.set_text("nickname", "던전왕");
        prefs.set_int("guide", 13);
        prefs.set_int("step", 1000);
        prefs.set_int("dun_ticket", 5);
        prefs.set_int("dun_auto", 0);
        prefs.set_int("dun_auto_cnt", 5);
        for (int n = 1; n <= 10; ++n) prefs.set_int("order_num" + std::to_string(n), 500);
        fake->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
        game::register_scenes(eng);
        d = game::Game_dungeon::Instance();
    }
    void start() {
        set_monsters(1, 1, 1);
        begin();
        clear_banners();
    }
    static std::string text(const engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    static bool shown(game::ui::Ref o) { return game::ui::shown(o); }
    double now() const { return eng.now(); }
    // Starts a run of kind/level from the window and lets the enter fade end (3 s).
    void enter(int kind, int level, const std::string& reply = "ok.5") {
        d->nowTab = kind;
        d->nowSubTab = level;
        fake->reply(kKey, Fake::body(reply));
        d->startDungeon();
        eng.advance(3.0);
    }
    // Requests sent to one script.
    std::size_t sent(const char* script) const { return fake->requests_to(script).size(); }
};

}  // namespace modes_test
