#pragma once
// The battle as "MainScene" builds it, on the scene clock, with a small monster table whose hit
// points and gold a test chooses. The scene is loaded but not started: a test sets the store and
// the tables first, then calls begin() (the scene start at t = 0).
#include <gtest/gtest.h>

#include <string>

#include "support/offline_reward.hpp"
#include "engine/engine.hpp"
#include "game/battle/Game_stage.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/background.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/scenes.hpp"

namespace battle_test {

namespace data = game::data;

class BattleTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    data::monster_hp monsters;
    data::item_table items;
    // No boss drops a ticket unless a test says so: a ticket request would hold the loading
    // overlay over the screen while no server answers.
    data::exl_stage_drop_info ticket_drops;
    game::game_scene1* sc = nullptr;
    game::MonsterManager* mm = nullptr;
    game::cooltime* cool = nullptr;
    game::auto_mode* am = nullptr;
    game::alert_toast* toasts = nullptr;

    BattleTest() {
        EXPECT_FALSE(data::ensure_tables().has_value());
        set_monsters(1e30, 1e30, 100);
        items.sheets.push_back({"item", {}});
        for (int g = 1; g <= 30; ++g) items.sheets[0].list.push_back({});  // boots give no gold
        prefs.set_int("efs_on", 1);
        game::Sound::create(eng.scenes.root());
        eng.scenes.register_scene("MainScene", game::build_main_scene);
        test_support::answer_offline_reward(*eng.fake_http());
        eng.scenes.load("MainScene");
        sc = game::game_scene1::Instance();
        mm = game::MonsterManager::Instance();
        cool = game::cooltime::Instance();
        am = game::auto_mode::Instance();
        toasts = game::alert_toast::Instance();
        mm->mon_hp = &monsters;
        mm->itemTb = &items;
        if (auto* st = game::Game_stage::Instance()) st->exl_stage_drop = &ticket_drops;
    }

    // Every step's ordinary and boss hit points and gold.
    void set_monsters(double hp, double boss_hp, double gold) {
        monsters.sheets.clear();
        monsters.sheets.push_back({"monster", {}});
        for (int s = 1; s <= 1400; ++s) {
            data::row::monster_hp r;
            r.step = s;
            r.hp = hp;
            r.boss_hp = boss_hp;
            r.gold = gold;
            monsters.sheets[0].list.push_back(r);
        }
    }

    // The scene start, at t = 0.
    void begin() {
        eng.advance(0);
        test_support::settle_offline_reward(eng);
    }
    void at(double t) { eng.advance_to(t); }

    // The last text of a banner.
    static std::string banner(engine::GameObject* b) {
        engine::GameObject* t = b ? b->find_child("txt") : nullptr;
        return t && t->text() ? t->text()->text : std::string();
    }
    std::string msg() const { return banner(toasts->img_toast1); }
    std::string stage_banner() const { return banner(toasts->img_stage); }
    std::string msg3() const { return banner(toasts->img_toast3); }
    void clear_banners() {
        for (auto* b : {toasts->img_toast1, toasts->img_stage, toasts->img_toast3, toasts->img_system})
            if (auto* t = b->find_child("txt")) t->text()->text.clear();
    }

    std::size_t heard(const std::string& clip) { return eng.audio().recorder().heard(clip); }

    // The boss button is ready (29 s after the scene start the countdown is at 0).
    void press_boss() { ASSERT_TRUE(eng.input.click(*mm->bt_boss)); }
};

}  // namespace battle_test
