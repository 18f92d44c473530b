// "MainScene": the game. For now the canvas with the shared services; the battle and the main
// screen add their components below.
#include "engine/engine.hpp"
#include "game/battle/Drop_item.hpp"
#include "game/battle/Game_order.hpp"
#include "game/battle/Game_stage.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/background.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/collection/collect_tab.hpp"
#include "game/collection/collection.hpp"
#include "game/collection/game_collect.hpp"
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
#include "game/items/game_garchar_shop.hpp"
#include "game/items/merge_control.hpp"
#include "game/items/tab_controler.hpp"
#include "game/ui/kit.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/buttonMotion.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/meta/game_police.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/meta/system_message.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/meta/tab_win_controler.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/scenes/scenes.hpp"
// Settings, nickname change and the low-power screen.
#include "game/core/game_setting.hpp"
#include "game/core/lowmodeChk.hpp"
#include "game/core/nick_chg_controler.hpp"
#include "game/growth/LvUP_system.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/meta/Game_post.hpp"
#include "game/meta/game_attend.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_fight_mode.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/modes/pvp_usr_spec_manager.hpp"
#include "game/shop/InAppControler.hpp"
#include "game/shop/game_package.hpp"
// Rewarded ads, the roulette and the offline reward.
#include "game/shop/ADcooltime.hpp"
#include "game/shop/admob.hpp"
#include "game/shop/game_rullet.hpp"
#include "game/shop/off_line_rwd.hpp"
#include "game/shop/win_advertise.hpp"
#include "game/shop/shop_controler.hpp"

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

// The main screen around the battle: the side groups above it; below it the guide panel, the
// windows of the bottom tabs and the tab bar with its locks; then the windows the screen opens.
void build_main_screen(engine::GameObject& canvas) {
    ui_controler& side = ui_controler::create(canvas);
    engine::GameObject& guide_strip = ui::place(canvas, "grp_guide", 0, -100, 720, 80);
    engine::GameObject& tab_area = ui::place(canvas, "grp_tab_area", 0, -335, 720, 390);
    engine::GameObject& bar = ui::place(canvas, "grp_bottom", 0, -585, 720, 110);
    tab_manager& tabs = tab_manager::create(tab_area, bar);
    menu_lock::create(canvas, tabs);
    mark_controler::create(canvas, side.side_button("bt_post"), side.side_button("bt_attend"));
    canvas.add_child("tab_win_controler").add_component<tab_win_controler>();
    canvas.add_child("buttonMotion").add_component<buttonMotion>();

    Game_rank& rank = Game_rank::create(canvas);
    system_message& sys = system_message::create(canvas);
    game_help& help = game_help::create(canvas);
    guide_quest::create(canvas, guide_strip);
    if (auto* bt = side.side_button("bt_rank")) bt->button()->on_click = [&rank] { rank.openWindow(); };
    if (auto* bt = side.side_button("bt_system")) bt->button()->on_click = [&sys] { sys.openWin(); };
    if (auto* bt = side.side_button("bt_help")) bt->button()->on_click = [&help] { help.open_helpWin(); };
}

// The item window and the gacha's windows, opened by the main screen's item and gacha tabs; the
// gacha-point shop over them, opened from the draw menu.
void build_items(engine::GameObject& canvas) {
    tab_controler::create(canvas);
    game_garchar_shop::create(canvas);
    merge_window::create(canvas);
}

// The enhancement screen in the first bottom tab, with the gold stat list and the ability cards;
// its materials pop-up over the screen.
void build_growth(engine::GameObject& canvas) { game_enhence::create(canvas); }

// The collection tab (the register, then the strip of its reward-piece and bullet lists over
// it), the set flags, and the stat sheet with its set window, opened from the battle field.
void build_collection(engine::GameObject& canvas) {
    collection::create(canvas);
    collect_tab::create(canvas);
    game_collect::create(canvas);
    Game_myspec::create(canvas, canvas.find_child("grp_battle"));
}

// The growth-level window, opened from the battle field.
void build_growth_level(engine::GameObject& canvas) { LvUP_system::create(canvas, canvas.find_child("grp_battle")); }

// The settings button at the top right of the battle field, the settings window with its pop-ups,
// the nickname change and the low-power screen, which covers everything but the overlays and
// messages.
void build_settings(engine::GameObject& canvas) {
    if (engine::GameObject* field = canvas.find_child("grp_battle")) {
        engine::GameObject& bt = ui::button(*field, "bt_setting", "설정", 300, 240, [] {
            if (auto* g = game_setting::Instance()) g->openWindow();
        }, 90, 46);
        if (auto* t = bt.find_child("txt")) t->text()->font_size = 22;
    }
    lowmodeChk::create(canvas);
    game_setting::create(canvas);
    nick_chg_controler::create(canvas);
}

// The drops over the battle field, the stage and medal windows, and their buttons at the top left
// of the field.
void build_drops_and_windows(engine::GameObject& canvas) {
    engine::GameObject* field = canvas.find_child("grp_battle");
    if (field) Drop_item::create(*field);
    Game_stage& stages = Game_stage::create(canvas);
    Game_order& medals = Game_order::create(canvas);
    if (!field) return;
    auto small = [](engine::GameObject& b) {
        if (auto* t = b.find_child("txt")) t->text()->font_size = 22;
    };
    small(ui::button(*field, "bt_stage", "스테이지", -300, 240, [&stages] { stages.open_stage(); }, 100, 46));
    small(ui::button(*field, "bt_order", "훈장", -195, 240, [&medals] { medals.open_order(); }, 100, 46));
}

// The chat: its ticker row along the foot of the battle field and its window over the tab area
// lie with the main screen, under the windows that open over it; the report windows over them.
void build_chat(engine::GameObject& canvas) {
    chatting_controler& chat = chatting_controler::create(canvas);
    if (auto* bar = canvas.find_child("grp_bottom")) chat.object().set_sibling_index(bar->sibling_index() + 1);
    game_police::create(canvas);
}

// The mission window (bottom tab 4), attendance and the mailbox (the side buttons "출석" and
// "우편"), over the tab windows.
void build_meta_rewards(engine::GameObject& canvas) {
    Game_mission::create(canvas);
    game_attend& attend = game_attend::create(canvas);
    Game_post& post = Game_post::create(canvas);
    if (auto* side = ui_controler::Instance()) {
        if (auto* bt = side->side_button("bt_attend")) bt->button()->on_click = [&attend] { attend.openWindow(); };
        if (auto* bt = side->side_button("bt_post")) bt->button()->on_click = [&post] { post.openWindow(); };
    }
}

// The rewarded ads behind the battle field's three buff buttons, the roulette with its button on
// the field, and the offline reward, which asks the server at every start of the scene.
void build_ads_and_rewards(engine::GameObject& canvas) {
    engine::GameObject* field = canvas.find_child("grp_battle");
    engine::GameObject* battle = field ? field->find_child("game_scene1") : nullptr;
    auto button = [battle](int n) {
        return battle ? battle->find_child("adButton" + std::to_string(n)) : nullptr;
    };
    if (auto* b = button(1)) ADcooltime_1::create(*b);
    if (auto* b = button(2)) ADcooltime_2::create(*b);
    if (auto* b = button(3)) ADcooltime_3::create(*b);
    win_advertise::create(canvas);
    game_rullet::create(canvas, field);
    // Its windows over the roulette's: the tickets it grants are reported over the roulette.
    admob::create(canvas);
    off_line_rwd::create(canvas);
}

// The world boss and the duel: their windows, their screens over the battle field, and the
// opponent's gun. The battle-mode menu opens them.
void build_worldboss_pvp(engine::GameObject& canvas) {
    engine::GameObject* field = canvas.find_child("grp_battle");
    if (!field) return;
    field->add_child("pvp_usr_spec_manager").add_component<pvp_usr_spec_manager>();
    Game_worldboss::create(canvas, *field);
    game_pvp::create(canvas, *field);
}

// The shop in its bottom tab with its pop-ups, the store purchases, the '+' buttons beside the
// ruby and mileage counters, and the step-package icon on the battle field with its pop-up.
void build_shop(engine::GameObject& canvas) {
    if (engine::GameObject* field = canvas.find_child("grp_battle")) game_package::create(canvas, *field);
    InAppControler::create(canvas);
    shop_controler::create(canvas);
    plusItem::create(canvas);
}

// The dungeon: its window, its run panels over the battle field and the fade every mode's screen
// change goes through; the battle-mode menu opens it.
void build_dungeon(engine::GameObject& canvas) {
    Game_dungeon::create(canvas, canvas.find_child("grp_battle"));
}

// The battle-mode menu with the tower and weekday lobbies, opened by the mode button, and the two
// modes' run panels over the battle field with their result windows and fades. A run started
// from a lobby hides the menu and that lobby.
void build_fight_mode(engine::GameObject& canvas) {
    engine::GameObject* field = canvas.find_child("grp_battle");
    Game_top& top = Game_top::create(canvas, field);
    Game_week_dungeon& week = Game_week_dungeon::create(canvas, field);
    game_fight_mode& menu = game_fight_mode::create(canvas);
    top.start_lock = menu.win_sub_top->find_child("panel")->find_child("bt_start")->find_child("start_lock");
    top.winodw1 = week.winodw1 = menu.win_fight;
    top.winodw2 = menu.win_sub_top;
    week.winodw2 = menu.win_sub_week;
    if (auto* side = ui_controler::Instance())
        if (auto* bt = side->side_button("bt_mode")) bt->button()->on_click = [&menu] { menu.open_win(); };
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
    build_main_screen(canvas);

    build_items(canvas);
    // The item and gacha windows lie between the tab windows and the tab bar: the bar stays in
    // reach while they are open.
    if (auto* items = canvas.find_child("tab_controler"))
        if (auto* bar = canvas.find_child("grp_bottom")) items->set_sibling_index(bar->sibling_index());

    build_growth(canvas);

    build_collection(canvas);
    build_growth_level(canvas);

    build_settings(canvas);

    build_drops_and_windows(canvas);

    build_chat(canvas);
    build_meta_rewards(canvas);

    build_ads_and_rewards(canvas);
    build_worldboss_pvp(canvas);

    build_dungeon(canvas);
    build_shop(canvas);
    build_fight_mode(canvas);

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
