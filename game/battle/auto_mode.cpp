/*
 * Builds two switches on the battle screen, one repeating a stage's boss and one advancing through
 * the stages, and keeps their state in the store. Each click handler turns its switch off if it
 * was on; otherwise it turns it on, turns the other off and asks game_scene1 to start a boss
 * fight. The flags are saved before that call, so the fight starts with them in place. Switching
 * off leaves a running fight alone.
 */
#include "game/battle/auto_mode.hpp"

#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/alert_toast.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

void toast3(const char* msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg3(msg);
}

engine::GameObject& switch_button(engine::GameObject& parent, const char* name, float y, const char* label,
                                  void (auto_mode::*click)()) {
    engine::GameObject& bt = ui::place(parent, name, 160, y, 116, 54);
    bt.add_image(std::string("battle/") + name).color = auto_mode::kOff;
    bt.add_button([click] {
        // The component is looked up at the click, since the buttons are built before create()
        // adds it.
        if (auto* a = auto_mode::Instance()) (a->*click)();
    });
    engine::GameObject& txt = ui::place(bt, std::string("txt_") + name, 0, 0, 112, 50);
    auto& t = txt.add_text(label);
    t.font_size = 25;
    t.outline_color = engine::Color::rgba8(0, 0, 0, 160);
    return bt;
}

}  // namespace

auto_mode& auto_mode::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "auto_mode");
    engine::GameObject& repeat =
        switch_button(obj, "bt_boss_repeat", -250, "보스 반복", &auto_mode::ClickRepeat);
    engine::GameObject& autob = switch_button(obj, "bt_boss_auto", -190, "자동 진행", &auto_mode::ClickAuto);
    // Added after the buttons; start() and the click handlers paint through the two pointers set
    // next.
    auto_mode& a = obj.add_component<auto_mode>();
    a.bt_boss_repeat = &repeat;
    a.bt_boss_auto = &autob;
    obj.add_component<chk_bosstime>();
    return a;
}

void auto_mode::paint(engine::GameObject* button, bool on) {
    ui::set_image_color(button, on ? kOn : kOff);
}

void auto_mode::start() {
    // Neither switch survives a restart of the main scene.
    store::set(keys::boss_repeat, 0);
    store::set(keys::boss_auto, 0);
    store::save();
    paint(bt_boss_repeat, false);
    paint(bt_boss_auto, false);
}

void auto_mode::ClickRepeat() {
    if (store::get(keys::boss_repeat) != 0) {
        store::save(keys::boss_repeat, 0);
        paint(bt_boss_repeat, false);
        toast3("보스 반복이 취소되었습니다.");
        return;
    }
    store::set(keys::boss_repeat, 1);
    // Records the step held at the moment of the click; switching repeat off leaves this key as it
    // was.
    store::set(keys::now_boss_stg, stage_chk::to_step(store::get(keys::stage), store::get(keys::substage)));
    store::save();
    paint(bt_boss_repeat, true);
    toast3("해당 스테이지 보스가\n계속 반복됩니다.");
    if (store::get(keys::boss_auto) == 1) {
        store::save(keys::boss_auto, 0);
        paint(bt_boss_auto, false);
    }
    auto* sc = game_scene1::Instance();
    // With a boss fight already running, only the flags change and no second fight is started.
    if (sc && !sc->isBosstime) sc->playBossStart();
}

void auto_mode::ClickAuto() {
    if (store::get(keys::boss_auto) != 0) {
        store::save(keys::boss_auto, 0);
        paint(bt_boss_auto, false);
        toast3("자동 진행이 취소되었습니다.");
        return;
    }
    store::save(keys::boss_auto, 1);
    paint(bt_boss_auto, true);
    toast3("클리어 시 자동으로 다음 스테이지 진행\n(실패 시 현재 스테이지 반복)");
    // Set to 1 at each switch-on, whatever result an earlier fight left there.
    store::save(keys::bossSuccess, 1);
    if (store::get(keys::boss_repeat) == 1) {
        store::save(keys::boss_repeat, 0);
        paint(bt_boss_repeat, false);
    }
    if (auto* sc = game_scene1::Instance()) {
        // Called before playBossStart(), so the stage is set by the time the fight begins.
        sc->setMaxStage();
        sc->playBossStart();
    }
}

// Shows the refusal message only during a boss fight; otherwise it does nothing.
void chk_bosstime::showAlt() {
    auto* sc = game_scene1::Instance();
    if (sc && sc->isBosstime)
        if (auto* t = alert_toast::Instance()) t->alarm_msg("보스전 중에는 할 수 없습니다");
}

}  // namespace game
