#include "game/battle/cooltime.hpp"

#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

cooltime& cooltime::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "cooltime");
    engine::GameObject& filter = ui::place(obj, "skillFilter", 0, 0, 120, 120);
    auto& img = filter.add_image("battle/bt_boss_filter");
    img.color = engine::Color::rgba8(0, 0, 0, 170);
    img.fill = engine::Image::Fill::Radial;
    img.fill_amount = 0;
    cooltime& c = obj.add_component<cooltime>();
    c.skillFilter = &filter;
    return c;
}

void cooltime::start() {
    auto* mm = MonsterManager::Instance();
    engine::GameObject* filter = skillFilter.get();
    if (!filter || !mm || !mm->bt_boss) return;
    // Over the button and its glow, under whatever else sits on it (the boss countdown).
    filter->set_parent(*mm->bt_boss);
    if (mm->bt_boss_effect && mm->bt_boss_effect->parent() == mm->bt_boss)
        filter->set_sibling_index(mm->bt_boss_effect->sibling_index() + 1);
}

void cooltime::UseSkill() {
    if (canUseSkill) useSkill_();
}

void cooltime::useSkill_() {
    auto* mm = MonsterManager::Instance();
    if (mm) ui::stop_effect(mm->bt_boss_effect);
    canUseSkill = false;
    ui::set_bar(skillFilter, 1);
    if (fill_) stop_routine(fill_);
    fill_ = 0;
    // Hidden (during a fight), the fill stays full until the next cool-down or a mode's entry.
    if (mm && ui::shown(mm->bt_boss)) fill_ = start_routine("Cooltime", Cooltime());
}

engine::Routine cooltime::Cooltime() {
    // The fill is read afresh every frame: a side mode's entry may empty it meanwhile. Without a
    // fill image the sweep still takes its time.
    float fill = 1.0f;
    for (;;) {
        if (skillFilter) fill = ui::bar(skillFilter);
        if (fill <= 0) break;
        if (!engine::app().drawing && static_cast<float>(engine::app().frame_time()) / coolTime > 0) {
            // Unseen, the sweep's frames are one wait, ending where the frame by frame sweep
            // ends, with the fill it ends on.
            const float step = static_cast<float>(engine::app().frame_time()) / coolTime;
            std::uint64_t frames = 0;
            for (; fill > 0; ++frames) fill -= step;
            co_await engine::wait_frames(frames);
            ui::set_bar(skillFilter, fill);
            continue;
        }
        fill -= static_cast<float>(engine::app().frame_time()) / coolTime;
        ui::set_bar(skillFilter, fill);
        co_await engine::next_frame();
    }
    fill_ = 0;
    canUseSkill = true;
    auto* mm = MonsterManager::Instance();
    if (mm) ui::play_effect(mm->bt_boss_effect);
    auto* sc = game_scene1::Instance();
    if (!sc || sc->isDungeon || sc->isWorldboss) co_return;
    if (store::get(keys::boss_repeat) == 1) sc->playBossStart();
    if (store::get(keys::boss_auto) == 1) {
        sc->setMaxStage();
        if (store::get(keys::bossSuccess) == 1) sc->playBossStart();
    }
}

}  // namespace game
