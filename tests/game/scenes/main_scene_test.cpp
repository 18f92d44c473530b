// "MainScene" as the game builds it holds one of every component that game code reaches through
// Instance(): the built features and the stand-ins of those still to come.
#include <gtest/gtest.h>

#include <string>

#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "game/battle/Drop_item.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/background.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/collection/collection.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/lowpower_tallies.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_inspect.hpp"
#include "game/core/toastMessage.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/game_fight_mode.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/modes/pvp_usr_spec_manager.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shop/InAppControler.hpp"
#include "game/shop/game_package.hpp"
#include "game/shop/shop_controler.hpp"

namespace {

// A component counts as held when its Instance() is not null after the load, which shows that it
// exists, not that it works. The list is kept by hand: a component that other code starts to reach
// through Instance() is covered only once it has a line here and its header above.
TEST(MainScene, HoldsEveryComponentThatOthersReachThroughInstance) {
    // A true result stops the test here, before any scene is built without its tables.
    ASSERT_FALSE(game::data::ensure_tables());
    engine::Engine eng;
    // Scenes are loaded by name below, so they have to be registered with this engine first.
    game::register_scenes(eng);
    // The road of the game: the title first (it makes the sound, kept across loads), then the game.
    eng.scenes.load("StartScene");
    // This gives the null check after the second load its meaning: the title's component was there
    // and went away, rather than never having been made.
    ASSERT_NE(game::gps_login::Instance(), nullptr);
    eng.scenes.load("MainScene");
    // Zero seconds leave the clock where it is but let work that is already due run before the
    // instances are read.
    eng.advance(0);
    // An ASSERT, because in any other scene the whole list below would fail and hide the real
    // cause.
    ASSERT_EQ(eng.scenes.active_name(), "MainScene");
    EXPECT_EQ(game::gps_login::Instance(), nullptr) << "the title is gone";

    // Each entry is evaluated while the array is initialised, so the array must stay below the
    // load. REACHED(Sound) becomes {"Sound", game::Sound::Instance() != nullptr}; a macro is used
    // because a function could not turn the type's name into text.
    struct Reached {
        const char* name;
        bool live;
    } reached[] = {
#define REACHED(T) {#T, game::T::Instance() != nullptr}
        REACHED(Communicator),
        REACHED(Sound),
        REACHED(alertMessage),
        REACHED(alert_toast),
        REACHED(goodsManager),
        REACHED(itemSpriManager),
        REACHED(loading_server),
        REACHED(lowpower_tallies),
        REACHED(saveData),
        REACHED(server_inspect),
        REACHED(toastMessage),
        REACHED(MonsterManager),
        REACHED(auto_mode),
        REACHED(background),
        REACHED(cooltime),
        REACHED(game_scene1),
        REACHED(spec_manager),
        REACHED(stage_chk),
        REACHED(Drop_item),
        REACHED(char_shot_ani_controler),
        REACHED(char_shot_ani_controler_enemy),
        REACHED(collection),
        REACHED(game_enhence),
        REACHED(game_package),
        REACHED(InAppControler),
        REACHED(shop_controler),
        REACHED(plusItem),
        REACHED(Game_dungeon),
        REACHED(Game_top),
        REACHED(Game_week_dungeon),
        REACHED(game_fight_mode),
        REACHED(Game_worldboss),
        REACHED(game_pvp),
        REACHED(pvp_usr_spec_manager),
        REACHED(Game_mission),
        REACHED(guide_quest),
        REACHED(menu_lock),
        REACHED(ruby_rwd),
#undef REACHED
    };
    // EXPECT rather than ASSERT, so one run names every absent component instead of stopping at
    // the first.
    for (const auto& r : reached) EXPECT_TRUE(r.live) << r.name;
}

}  // namespace
