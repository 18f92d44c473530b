// "MainScene": the game. For now the canvas with the shared services; the battle and the main
// screen add their components below.
#include "engine/engine.hpp"
#include "game/battle/Drop_item.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/background.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/collection/collection.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_inspect.hpp"
#include "game/core/system_manager.hpp"
#include "game/core/toastMessage.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/modes/pvp_usr_spec_manager.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shop/game_package.hpp"

namespace game {

namespace {

// The battle screen over the upper part of the canvas. Its parts start in this order: the backdrop
// (which moves the battle to the frontier step), the damage model and the step index, the target,
// the boss switches (off before the first target is chosen), the boss button's cool-down, and
// last the battle scene, whose start puts the first target on the field.
void build_battle(engine::GameObject& canvas) {
    engine::GameObject& field = canvas.add_child("grp_battle");
    field.rect.anchor_min = field.rect.anchor_max = {0.5f, 1.0f};
    field.rect.position = {0, -420, 0};
    field.rect.size = {720, 560};
    background::create(field);
    field.add_child("spec_manager").add_component<spec_manager>();
    field.add_child("stage_chk").add_component<stage_chk>();
    MonsterManager::create(field);
    auto_mode::create(field);
    cooltime::create(field);
    game_scene1::create(field);
    mode_check::create(canvas);
    systyem_effect::create(canvas);
}

// The features still to come, with what the battle, the damage model and the uploader already
// reach of them through Instance(); each takes its place here as it lands.
void build_stand_ins(engine::GameObject& canvas) {
    engine::GameObject& battle = *canvas.find_child("grp_battle");
    battle.add_child("Drop_item").add_component<Drop_item>();
    battle.add_child("char_shot_ani_controler").add_component<char_shot_ani_controler>();
    battle.add_child("char_shot_ani_controler_enemy").add_component<char_shot_ani_controler_enemy>();
    battle.add_child("pvp_usr_spec_manager").add_component<pvp_usr_spec_manager>();
    canvas.add_child("game_enhence").add_component<game_enhence>();
    canvas.add_child("collection").add_component<collection>();
    canvas.add_child("Game_dungeon").add_component<Game_dungeon>();
    canvas.add_child("Game_top").add_component<Game_top>();
    canvas.add_child("Game_week_dungeon").add_component<Game_week_dungeon>();
    canvas.add_child("Game_worldboss").add_component<Game_worldboss>();
    canvas.add_child("game_pvp").add_component<game_pvp>();
    canvas.add_child("guide_quest").add_component<guide_quest>();
    canvas.add_child("menu_lock").add_component<menu_lock>();
    canvas.add_child("Game_mission").add_component<Game_mission>();
    canvas.add_child("ruby_rwd").add_component<ruby_rwd>();
    canvas.add_child("game_package").add_component<game_package>();
    canvas.add_child("game_setting").add_component<game_setting>();
}

}  // namespace

void build_main_scene(engine::GameObject& root) {
    engine::GameObject& canvas = make_canvas(root);
    Communicator::create(canvas);
    // The shared services every feature of the main scene reaches through Instance().
    engine::GameObject& services = canvas.add_child("services");
    services.add_component<data_manager>();
    services.add_component<numToStr>();
    services.add_component<LVManaver>();
    services.add_component<itemSpriManager>();
    goodsManager::create(canvas);
    saveData::create(canvas);

    // Battle and main-screen components go here, in drawing order (later ones draw on top).
    build_battle(canvas);
    build_stand_ins(canvas);

    // The exit dialog and the maintenance notice over the game.
    system_manager::create(canvas);
    server_inspect::create(canvas);

    // Overlays and messages stay above everything else.
    loading_server::create(canvas);
    alert_toast::create(canvas);
    toastMessage::create(canvas);
    alertMessage::create(canvas);
}

}  // namespace game
