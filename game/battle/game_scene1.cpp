/*
 * Runs the battle field with two endless fire loops, the dash between targets, stage moves and the
 * boss fight, mostly as timed routines. Each pass of a fire loop starts a separate routine for its
 * hit, which lands 0.18 s later, refreshes the shooter's stats and shows and counts the damage.
 * isGameover silences the loops without ending them, while isBosstime, set from a boss call to its
 * end, blocks stage moves and further boss calls. Progress and options live in the store and are
 * read again at each use. create() builds the objects, and start() then links the boss-button
 * parts owned by other components before play begins.
 */
#include "game/battle/game_scene1.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/background.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/lowpower_tallies.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/modes/pvp_usr_spec_manager.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::show;
using engine::Color;
using engine::GameObject;
using engine::TweenProp;
using engine::Vec3;

using battle::sound;
using battle::toast;
using battle::seen;
using battle::tweens;

// A zero wait resumes at the same instant, so a loop reading a zero or broken interval would spin
// for ever without the clock moving; it waits one frame instead, as a zero wait does on the phone.
double interval(float seconds) {
    // NaN, infinity, zero and negative values all become one frame's time. A missing spec manager
    // ends up here too, since the two speed helpers below then return 0.
    return std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : engine::app().frame_time();
}

// The value is used as seconds between shots, so a smaller number fires faster.
float player_speed() {
    auto* sm = spec_manager::Instance();
    return sm ? sm->speed : 0.0f;
}

float opponent_speed() {
    auto* sm = pvp_usr_spec_manager::Instance();
    return sm ? sm->speed : 0.0f;
}

// A negative or past-the-end index gives null, which load_bullet and fly skip. An empty pool
// therefore costs the bullet its looks, while the hit is still started.
GameObject* entry(const std::vector<GameObject*>& pool, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < pool.size() ? pool[static_cast<std::size_t>(i)] : nullptr;
}

// A bullet as it leaves the muzzle.
void load_bullet(GameObject* b, const std::string& sprite, Vec3 muzzle) {
    if (!b) return;
    b->add_image().sprite = sprite;
    b->rect.position = muzzle;
    // destroyBullet leaves a pooled bullet with another sprite, scale and size, so each of these
    // is put back here before the bullet flies again.
    b->scale.x = b->scale.y = 0.4f;
    b->rect.size = {43, 21};
}

engine::TweenOpts linear() {
    engine::TweenOpts o;
    o.ease = engine::Ease::Linear;
    return o;
}

// The flight takes 0.2 s and the hit is applied after 0.18 s, so damage lands just as the bullet
// is about to arrive.
void fly(GameObject* b, float x, float y) {
    if (b) tweens().to(*b, TweenProp::Pos, Vec3{x, y, 0}, 0.2, linear());
}

// Looks of a damage number by critical step: colour, scale at once, then a tween to a scale.
struct DamageLook {
    Color color;
    float scale_at_once;
    float scale_to;
    double seconds;
};
// Indexed by critical step, 0 to 4. damageMotion checks that range itself, so a new row here also
// needs a wider check there. Step 1, for example, appears at scale 2.5 and shrinks to 1.1 within
// 0.08 s.
constexpr DamageLook kDamageLooks[] = {
    {Color::rgba8(255, 255, 255), 1.6f, 0.9f, 0.15}, {Color::rgba8(255, 177, 4), 2.5f, 1.1f, 0.08},
    {Color::rgba8(59, 255, 0), 3.5f, 1.1f, 0.08},    {Color::rgba8(255, 0, 0), 4.0f, 1.1f, 0.08},
    {Color::rgba8(255, 68, 0), 4.0f, 1.1f, 0.08},
};

// The counter moves on even when t is null; wrapping it at kDamageTexts is left to the two
// callers.
void place_damage(GameObject* t, GameObject* b, const std::string& text, int& counter) {
    show(t, true);
    ui::set_text(t, text);
    ++counter;
    // The groups of damage numbers stand at y 230, so taking off 230 puts the number at the
    // bullet's own height: a bullet at y -25 gives a local y of -255. Without a bullet the height
    // is 0.
    ui::set_local_position(t, {269, (b ? b->rect.position.y : 0.0f) - 230, 0});
}

}  // namespace

// stage_in may be null; setTitle then shows an empty stage name.
game_scene1::game_scene1(const data::stage_info* stage_in) : stage_in(stage_in) {
    for (int i = 0; i <= 8; ++i) spr_bllet_smoke.push_back("battle/bullet_smoke/" + std::to_string(i));
}

// ---- scene start ----

void game_scene1::start() {
    link_parts();
    // The ad buffs do not survive a restart.
    store::set(keys::ad1On, 0);
    store::set(keys::ad2On, 0);
    store::set(keys::ad3On, 0);
    store::save();
    if (auto* s = Sound::Instance()) {
        if (store::get(keys::bgm_on) == 1)
            s->BGSoundSpeedOn();
        else
            s->BGSoundSpeedOff();
        s->stopBgmTitle();
        s->playBgmGame();
    }
    // The fire loop started below runs its first pass at once and reads the speed for its wait, so
    // the stats have to be set before then.
    if (auto* sm = spec_manager::Instance()) sm->setSpec();
    setADbuff();
    setStart();
    gun_effect_idx = 0;
    // Read while bullet 0 is still at rest. Once the loops run, that object flies about and its
    // position no longer marks the muzzle.
    if (auto* b = entry(bullet, 0)) location = b->rect.position;
    if (auto* b = entry(bullet_enemy, 0)) location_enemy = b->rect.position;
    for (auto* b : bullet) show(b, false);
    for (auto* b : bullet_enemy) show(b, false);
    // Clears isGameover and sets the first target. It has to precede the loops, or their first
    // pass would find the flag as it was left and might fire nothing.
    playStart();
    if (shot_routine) stop_routine(shot_routine);
    shot_routine = start_routine("shot", shot());
    if (shot_enemy_routine) stop_routine(shot_enemy_routine);
    // Outside a duel there is no opponent loop and the id stays 0; startPvp can start one later.
    shot_enemy_routine = isPvP ? start_routine("shot_enemy", shot_enemy()) : 0;
    if (auto* sm = spec_manager::Instance()) sm->setSpec();
}

void game_scene1::link_parts() {
    auto* mm = MonsterManager::Instance();
    monster = mm ? mm->obj_monster : nullptr;
    // The boss countdown sits on the boss button.
    if (GameObject* countdown = txt_boss_coolTime.get(); countdown && mm && mm->bt_boss)
        countdown->set_parent(*mm->bt_boss);
    // The boss-button group: the button, its label and its dark strip, the two switches and their
    // labels.
    auto part = [](GameObject* o, const char* child) { return o ? o->find_child(child) : nullptr; };
    GameObject* boss = mm ? mm->bt_boss : nullptr;
    auto* am = auto_mode::Instance();
    GameObject* repeat = am ? am->bt_boss_repeat : nullptr;
    GameObject* autob = am ? am->bt_boss_auto : nullptr;
    // The order is fixed, because bossBtOn and bossBtOff address the parts by index: 0, 2, 3 and 4
    // are painted as images, 1, 5 and 6 as texts. Parts whose owner is absent are null.
    grp_bossbt = {boss,   part(boss, "txt_boss"), part(boss, "img_dim"), repeat, autob,
                  part(repeat, "txt_bt_boss_repeat"), part(autob, "txt_bt_boss_auto")};
}

void game_scene1::setStart() {
    // The presence of the step key, not its value, tells a saved game from a first run, so
    // existing progress is left alone.
    if (!store::has(keys::step)) {
        store::set(keys::step, 1);
        store::set(keys::stage, 1);
        store::set(keys::substage, 1);
        store::save();
    }
    for (int i = 0; i < kDamageTexts; ++i) show(entry(txt_damage, i), false);
    count_damageTxt = 0;
    count_damageTxt_enemy = 0;
    setMaxStage();
    isBosstime = false;
    ui::set_text(txt_boss_count, "");
    start_boss_countdown();
    // Entering the scene begins a boss cool-down. When its sweep ends, cooltime itself may call
    // playBossStart, depending on the boss repeat and auto-advance settings.
    if (auto* c = cooltime::Instance()) c->UseSkill();
    first_run_items();
}

void game_scene1::first_run_items() {
    // The helmet key stands for every base kind: they are written together, so if it exists the
    // others are taken to exist as well.
    if (!store::has(keys::equipped(keys::Kind::helmet))) {
        for (keys::Kind k : keys::kBaseKinds) store::set(keys::equipped(k), 0);
        store::save();
    }
    // Each key family is tested on its own through helmet number 1, so a store that has one family
    // but not the other gets only what it lacks. Number 1 of each kind starts at 1, numbers 2 to
    // 50 at 0.
    for (const auto& family : {keys::cnt, keys::has}) {
        if (store::has(family(keys::Kind::helmet, 1))) continue;
        for (keys::Kind k : keys::kBaseKinds) {
            store::set(family(k, 1), 1);
            for (int n = 2; n <= 50; ++n) store::set(family(k, n), 0);
        }
        store::save();
    }
}

// ---- the player's fire loop ----

void game_scene1::show_muzzle() {
    // With no effects the index below would have no valid value.
    if (ani.empty()) return;
    if (gun_effect_idx < 0 || static_cast<std::size_t>(gun_effect_idx) >= ani.size()) gun_effect_idx = 0;
    GameObject* fx = ani[static_cast<std::size_t>(gun_effect_idx)];
    show(fx, true);
    ui::play_effect(fx);
    // With three effects the index runs 0, 1, 2, 0. shot and shot_enemy share it, so in a duel
    // both sides draw from the same cycle.
    ++gun_effect_idx;
    if (gun_effect_idx > static_cast<int>(ani.size()) - 1) gun_effect_idx = 0;
}

// The loop never ends by itself. While isGameover is set a pass fires nothing but still waits, so
// shooting resumes once playStart or playBoss clears the flag. Hits run as their own routines,
// which keeps their 0.18 s from stretching the fire interval.
engine::Routine game_scene1::shot() {
    for (;;) {
        if (!isGameover) {
            GameObject* b = nullptr;
            if (seen()) {
                show_muzzle();
                start_routine("shot_motion", shot_motion());
            }
            sound(&Sound::PlayGunRifleShotSound);
            if (seen()) {
                b = entry(bullet, cnt);
                show(b, store::get(keys::lowpower_mode2) != 1);
                load_bullet(b, spr_bllet, location);
                // Only seen shots draw these numbers, so they come from look_random and not from
                // the `random` that shot_enemy uses.
                auto& rnd = engine::app().look_random;
                ranX = rnd.range_float(147, 170);
                ranY = rnd.range_float(-70, 15);
                // With lowpower_mode2 at 1 the bullet stays hidden at the muzzle, and goal later
                // sets it on this same end point so that a damage number still gets a height.
                if (store::get(keys::lowpower_mode2) == 0) fly(b, ranX, ranY);
                // Bullets are reused in turn. One that runs its full course is busy for about 0.58
                // s: 0.18 to the hit, 0.1 and 0.1 for the impact, then four smoke frames of 0.05.
                cnt = cnt + 1 >= kBullets ? 0 : cnt + 1;
            }
            // Unseen, the shot is only its hit: no bullet flies.
            start_routine("goal", goal(b, ranX, ranY));
        }
        // Read now: the hit 0.18 s after the previous shot has refreshed it.
        co_await engine::wait(interval(player_speed()));
    }
}

// The bullet comes as a handle because it may be destroyed during the wait. It is empty for an
// unseen shot, which skips the bullet's part and keeps the damage. isGameover is tested only
// before the wait.
engine::Routine game_scene1::goal(engine::ObjectHandle b, float x, float y) {
    if (isGameover) co_return;
    co_await engine::wait(0.18);
    // Nothing is tested again: the hit lands even if the target died or a mode started meanwhile.
    if (b && store::get(keys::lowpower_mode2) == 1) ui::set_local_position(b, {x, y, 0});
    auto* sm = spec_manager::Instance();
    auto* mm = MonsterManager::Instance();
    // The refresh belongs to the hit, not to the shot: the power, isCritical and criticalStep
    // shown below come from this call.
    if (sm) sm->setSpec();
    if (seen() && sm && !store::low_power() && store::get(keys::lowpower_mode1) == 0 && mm && mm->isalive)
        showDamage(entry(txt_damage, count_damageTxt), b.get(), sm->isCritical, sm->criticalStep);
    if (b) start_routine("destroyBullet", destroyBullet(b));
    // The number shown above is the damage applied here: nothing can roll in between.
    if (mm) mm->getDamage();
}

// Plays the impact and smoke for bullets of both sides, then returns the object to its pool by
// hiding it.
engine::Routine game_scene1::destroyBullet(engine::ObjectHandle b) {
    if (!b) co_return;
    if (store::get(keys::lowpower_mode2) == 1) {
        show(b, false);
        co_return;
    }
    co_await engine::wait(0.1);
    auto* mm = MonsterManager::Instance();
    // If the target died in the last 0.1 s there is nothing to strike, so the bullet vanishes
    // without impact or smoke.
    if (!mm || !mm->isalive) {
        show(b, false);
        co_return;
    }
    GameObject* o = b.get();
    if (!o) co_return;
    o->scale.x = o->scale.y = 0.7f;
    o->rect.size = {70, 86};
    ui::set_sprite(o, spr_bllet_trace);
    co_await engine::wait(0.1);
    // The raw pointer is good only until the next wait, so it is fetched again from the handle
    // each time.
    if (!(o = b.get())) co_return;
    float s = engine::app().look_random.range_float(0.25f, 0.55f);
    o->scale.x = o->scale.y = s;
    o->rect.size = {150, 67};
    tweens().to(*o, TweenProp::PosY, o->rect.position.y + 20, 0.5);
    // Only the first two and last two of the nine smoke frames are shown, 0.05 s each, so the
    // smoke takes 0.2 s.
    for (int frame : {0, 1, 7, 8}) {
        if (auto i = static_cast<std::size_t>(frame); i < spr_bllet_smoke.size())
            ui::set_sprite(b, spr_bllet_smoke[i]);
        co_await engine::wait(0.05);
    }
    show(b, false);
}

// Only steps 3 and 4 get a caption line. Steps 0 to 2 differ just by the colour and scale from
// kDamageLooks.
std::string game_scene1::damage_text(const engine::BigInt& power, int step) {
    std::string n = numToStr::format(power);
    if (step == 4) return "Super Shot!!!\n" + n;
    if (step == 3) return "Head Shot!!!\n" + n;
    return n;
}

// The caller picks t by count_damageTxt before the call; the index moves on in place_damage and
// wraps below, so the next hit takes the next text.
void game_scene1::showDamage(GameObject* t, GameObject* b, bool isCritical, int criticalStep) {
    auto* sm = spec_manager::Instance();
    place_damage(t, b, damage_text(sm ? sm->power : engine::BigInt(), criticalStep), count_damageTxt);
    if (t) start_routine("damageMotion", damageMotion(t, isCritical, criticalStep));
    if (count_damageTxt >= kDamageTexts) count_damageTxt = 0;
}

// The opponent's twin of showDamage: its power comes from the duel's spec manager, and it has its
// own counter so the two pools advance independently.
void game_scene1::showDamage_me_atk(GameObject* t, GameObject* b, bool isCritical, int criticalStep) {
    auto* sm = pvp_usr_spec_manager::Instance();
    place_damage(t, b, damage_text(sm ? sm->power : engine::BigInt(), criticalStep),
                 count_damageTxt_enemy);
    if (t) start_routine("damageMotion", damageMotion(t, isCritical, criticalStep));
    if (count_damageTxt_enemy >= kDamageTexts) count_damageTxt_enemy = 0;
}

// A number lives 1.2 s, or 1.35 s when critical: it holds its place for 0.2 or 0.35 s, then has 1
// s to rise, fade and be reset.
engine::Routine game_scene1::damageMotion(engine::ObjectHandle h, bool critical, int step) {
    GameObject* t = h.get();
    if (!t) co_return;
    // Any other step keeps the colour and scale the text already has.
    if (step >= 0 && step <= 4) {
        const DamageLook& look = kDamageLooks[step];
        t->add_text().color = look.color;
        t->scale = {look.scale_at_once, look.scale_at_once, look.scale_at_once};
        tweens().to(*t, TweenProp::Scale, look.scale_to, look.seconds);
    }
    co_await engine::wait(critical ? 0.35 : 0.2);
    if (!(t = h.get())) co_return;
    tweens().to(*t, TweenProp::PosY, t->rect.position.y + (critical ? 225.0f : 200.0f),
                critical ? 0.35 : 0.45);
    engine::Text& text = t->add_text();
    Color c = text.color;
    // Only alpha goes to 0. Keeping red, green and blue stops the number from changing colour as
    // it fades.
    tweens().to(*t, TweenProp::TextColor, Color{c.r, c.g, c.b, 0}, 0.55);
    Color o = text.outline_color;
    tweens().to(*t, TweenProp::TextOutlineColor, Color{o.r, o.g, o.b, 0}, 0.65);
    text.shadow_color = {0, 0, 0, 0};
    // One second outlasts the longest tween above, 0.65 s, so none of them is still writing when
    // the colours and scale are restored.
    co_await engine::wait(1.0);
    if (!(t = h.get())) co_return;
    // Ready for its next use.
    float s = critical ? 2.5f : 1.6f;
    t->scale = {s, s, s};
    engine::Text& ready = t->add_text();
    ready.color = {1, 1, 1, 1};
    ready.outline_color = {0, 0, 0, 1};
    ready.shadow_color = {0, 0, 0, 1};
    show(t, false);
}

engine::Routine game_scene1::shot_motion() {
    show(char_shot, true);
    if (isMotion) {
        if (auto* a = char_shot_ani_controler::Instance()) a->init();
        isMotion = false;
        // The animation restarts at most once every 0.1 s, whatever the shot interval.
        invoke("motionDelay", 0.1, [this] { isMotion = true; });
    }
    // The target is turned upright a tenth of the shot interval after the shot, for example 0.05 s
    // at one shot per 0.5 s.
    co_await engine::wait(interval(player_speed()) / 10);
    if (GameObject* m = monster.get()) tweens().to(*m, TweenProp::Rotation, Vec3{0, 0, 0}, 0.02);
}

// ---- the walk between two targets ----

engine::Routine game_scene1::move_motion() {
    // Nothing here waits, so the whole dash is set up in the routine's first pass.
    move_motion_dash();
    co_return;
}

void game_scene1::move_motion_dash() {
    show(char_shot, false);
    show(char_walk, true);
    if (!store::low_power()) {
        for (auto* line : array_dash_line) show(line, true);
        // The goal is relative to the current position, so the line must be back at its rest x of
        // 662 before each walk; from there it ends at -2538. move_motion_dash_reverse_call puts it
        // back.
        if (dash_line)
            tweens().to(*dash_line, TweenProp::PosX, dash_line->rect.position.x - 3200, 0.5, linear());
    }
}

void game_scene1::move_motion_dash_reverse_call() {
    show(char_walk, false);
    show(char_shot, true);
    if (dash_line) {
        // Killing the tween comes first, as one still running would pull the lines away again. The
        // position set next is the rest position from create().
        tweens().kill_all(*dash_line);
        dash_line->rect.position = {662, -321.5f, 0};
    }
    // Unlike showing them, hiding the lines does not depend on low power, so lines shown before a
    // switch to low power go away too.
    for (auto* line : array_dash_line) show(line, false);
}

// ---- targets, titles and stage moves ----

void game_scene1::playStart() {
    auto* mm = MonsterManager::Instance();
    if (mm) show(mm->bt_boss_exit, false);
    // This is what lets fire loops that are already running shoot again; they are not restarted
    // here.
    isGameover = false;
    if (mm) mm->setMonster(false, refreshStagestep());
}

// With boss repeat on, the pinned now_boss_stg decides the step for ordinary targets as well as
// bosses, since playStart and playBoss both ask here.
int game_scene1::refreshStagestep() {
    if (store::get(keys::boss_repeat) == 1) return store::get(keys::now_boss_stg);
    return stage_chk::to_step(store::get(keys::stage), store::get(keys::substage));
}

void game_scene1::setTitle() {
    int stage = store::get(keys::stage);
    ui::set_text(txt_title_stage,
                     "STAGE " + std::to_string(stage) + "-" + std::to_string(store::get(keys::substage)));
    // Stages count from 1 and rows from 0, so stage 3 reads row 2.
    ui::set_text(txt_title_name, stage_in ? stage_in->row(stage - 1).name : std::string());
    if (store::low_power())
        if (auto* t = lowpower_tallies::Instance()) t->setText_LwPwr();
}

// The title comes after setStage so that it shows the stage the store holds by then.
void game_scene1::setMaxStage() {
    if (auto* chk = stage_chk::Instance()) chk->setStage();
    setTitle();
}

void game_scene1::moveStage(int _stage, int _substage) {
    // A move is refused during a boss fight and for one second after the previous move: the flag
    // is cleared below, and a timer in reStart sets it again.
    if (!stageChageChk || isBosstime) return;
    if (store::get(keys::boss_repeat) == 1) {
        // The pinned step has to follow the move, or refreshStagestep would go on returning the
        // old one.
        store::set(keys::now_boss_stg, stage_chk::to_step(_stage, _substage));
        store::save();
    }
    store::set(keys::stage, _stage);
    store::set(keys::substage, _substage);
    store::save();
    stageChageChk = false;
    setTitle();
    reStart();
    if (auto* bg = background::Instance()) bg->setBg(store::get(keys::stage));
}

void game_scene1::reStart() {
    // The battle stops before the loop restarts: a routine's first pass runs at once, and the
    // new loop's first pass must fire nothing.
    auto* mm = MonsterManager::Instance();
    if (mm) mm->stopDelay();
    isGameover = true;
    isBosstime = false;
    if (mm) {
        mm->isalive = false;
        show(mm->obj_monster_grp, false);
    }
    if (shot_routine) stop_routine(shot_routine);
    // The new loop's first pass finds isGameover set and goes straight to its wait. At 0.2 s per
    // shot, the passes at 0 and 0.2 s stay silent and the one at 0.4 s fires, as stage_change
    // restarts play at 0.3 s.
    shot_routine = start_routine("shot", shot());
    start_routine("stage_change", stage_change());
    invoke("stageChangechkOn", 1.0, [this] { stageChageChk = true; });
}

// Shows the new stage as a growing banner for 0.3 s, then brings in the next target. Without a
// banner object the wait and the restart stay the same.
engine::Routine game_scene1::stage_change() {
    if (txt_boss_count) {
        txt_boss_count->scale = {0.5f, 0.5f, 0.5f};
        ui::set_text(txt_boss_count, std::to_string(store::get(keys::stage)) + "-" +
                                             std::to_string(store::get(keys::substage)));
        tweens().to(*txt_boss_count, TweenProp::Scale, 1.2f, 0.3);
    }
    co_await engine::wait(0.3);
    if (txt_boss_count) {
        // The tween is as long as the wait, so it may still have a last step to do; killing it
        // keeps it from overwriting the scale set below.
        tweens().kill_all(*txt_boss_count);
        ui::set_text(txt_boss_count, "");
        txt_boss_count->scale = {1, 1, 1};
    }
    // A boss started during the banner owns the field now: its intro spawns the boss.
    if (!isBosstime) playStart();
}

void game_scene1::setADbuff() {
    // Any positive item_advertise hides all three ad buttons.
    bool on = store::get(keys::item_advertise) <= 0;
    show(adButton1, on);
    show(adButton2, on);
    show(adButton3, on);
}

// ---- the duel opponent's fire loop ----

void game_scene1::startPvp() {
    // A second loop beside the first would double the opponent's fire. isPvP is not set here, and
    // the loop stays silent until it is true.
    if (shot_enemy_routine) stop_routine(shot_enemy_routine);
    shot_enemy_routine = start_routine("shot_enemy", shot_enemy());
}

// Works like shot with the opponent's pool, muzzle and speed, but fires only while isPvP is set
// and does not ask whether the field is seen. When the duel ends the loop idles rather than stops.
engine::Routine game_scene1::shot_enemy() {
    for (;;) {
        if (!isGameover && isPvP) {
            show_muzzle();
            start_routine("shot_motion_enemy", shot_motion_enemy());
            sound(&Sound::PlayGunRifleShotSound_enemy);
            GameObject* b = entry(bullet_enemy, cnt_enemy);
            show(b, true);
            load_bullet(b, spr_bllet, location_enemy);
            auto& rnd = engine::app().random;
            ranX_enemy = rnd.range_float(-279, -256);
            ranY_enemy = rnd.range_float(-70, 15);
            fly(b, ranX_enemy, ranY_enemy);
            start_routine("me_atk_goal", me_atk_goal(b, ranX_enemy, ranY_enemy));
            cnt_enemy = cnt_enemy + 1 >= kBullets ? 0 : cnt_enemy + 1;
        }
        co_await engine::wait(interval(opponent_speed()));
    }
}

// The opponent's hit takes no health from anyone: its power is only added to the duel's running
// total.
engine::Routine game_scene1::me_atk_goal(engine::ObjectHandle b, float x, float y) {
    if (isGameover) co_return;
    co_await engine::wait(0.18);
    if (store::get(keys::lowpower_mode2) == 1) ui::set_local_position(b, {x, y, 0});
    auto* sm = pvp_usr_spec_manager::Instance();
    auto* mm = MonsterManager::Instance();
    if (sm) sm->setSpec();
    if (sm && !store::low_power() && store::get(keys::lowpower_mode1) == 0 && mm && mm->isalive)
        showDamage_me_atk(entry(txt_damage_me_atk, count_damageTxt_enemy), b.get(), sm->isCritical,
                          sm->criticalStep);
    start_routine("destroyBullet", destroyBullet(b));
    auto* pvp = game_pvp::Instance();
    if (sm && pvp) {
        // This is the same power the number above showed, as setSpec is not called in between. It
        // counts even when low power hides the number.
        pvp->int_total_dam += sm->power;
        ui::set_text(pvp->txt_total_dam_enemy, numToStr::format(pvp->int_total_dam));
    }
}

// Has its own restart flag, so one side's shots do not hold back the other side's animation.
engine::Routine game_scene1::shot_motion_enemy() {
    show(char_shot, true);
    if (isMotion_enemy) {
        if (auto* a = char_shot_ani_controler_enemy::Instance()) a->init();
        isMotion_enemy = false;
        invoke("motionDelayEnemy", 0.1, [this] { isMotion_enemy = true; });
    }
    co_await engine::wait(interval(opponent_speed()) / 10);
    if (GameObject* m = monster.get()) tweens().to(*m, TweenProp::Rotation, Vec3{0, 0, 0}, 0.02);
}

// ---- the boss fight ----

void game_scene1::playBossStart() {
    // Every attempt asks for an upload first, refused or not.
    battle::ask_upload();
    auto* cool = cooltime::Instance();
    // Two clocks guard the button: boss_coolTime, counted in whole seconds by bossCoolTime, and
    // the sweep of cooltime. Both must have run out; without a cooltime component only the first
    // counts.
    if (isBosstime || boss_coolTime > 0 || (cool && !cool->canUseSkill)) {
        sound(&Sound::PlayButtonArt2);
        toast(&alert_toast::alarm_msg, isBosstime ? "이미 보스를 잡는 중입니다" : "쿨타임을 기다려주세요");
        return;
    }
    sound(&Sound::PlayBossAlert);
    auto* mm = MonsterManager::Instance();
    if (mm) {
        show(mm->obj_monster_hp, false);
        show(mm->bt_boss, false);
        ui::stop_effect(mm->bt_boss_effect);
        mm->stopDelay();
    }
    // isGameover keeps the fire loops silent during the intro. isBosstime refuses a second call
    // and a stage move, and stops a pending stage_change from bringing in an ordinary target. Both
    // are set before playBoss, whose first pass runs at once.
    isGameover = true;
    isBosstime = true;
    if (mm) {
        mm->isalive = false;
        show(mm->obj_monster_grp, false);
    }
    sound(&Sound::PlayButtonClick);
    start_routine("playBoss", playBoss());
}

// The intro takes 1.0 + 0.3 + 0.7 = 2 s. Low power drops only the visuals and keeps the waits, so
// the boss arrives at the same time either way.
engine::Routine game_scene1::playBoss() {
    constexpr Color kBlack = {0, 0, 0, 1};
    // Takes alpha as 0 to 255 and scales it to the 0 to 1 of Color: 165 becomes about 0.65.
    auto black = [kBlack](int alpha) { return Color{kBlack.r, kBlack.g, kBlack.b, alpha / 255.0f}; };
    if (!store::low_power()) {
        show(boss_effect, true);
        show(boss_effect_title, true);
        if (boss_effect_bg) {
            ui::set_image_color(boss_effect_bg, black(165));
            tweens().to(*boss_effect_bg, TweenProp::ImageColor, black(230), 1.0);
        }
    }
    co_await engine::wait(1.0);
    if (!store::low_power() && boss_effect_bg) tweens().to(*boss_effect_bg, TweenProp::ImageColor, black(125), 1.0);
    co_await engine::wait(0.3);
    if (!store::low_power()) show(boss_effect_title, false);
    co_await engine::wait(0.7);
    // The fight was ended during the intro (the world boss's start): nothing begins.
    if (!isBosstime) co_return;
    // From here the fire loops shoot again, now at the boss.
    isGameover = false;
    auto* mm = MonsterManager::Instance();
    if (mm) {
        mm->setMonster(true, refreshStagestep());
        // Single precision, as the clock counts: 10 s and 0.05 s per supply-9 item.
        mm->boss_nowtime = mm->boss_MaxTime =
            10.0f + 0.05f * static_cast<float>(store::get(keys::supply_cnt(9)));
        ui::set_bar(mm->obj_monster_time, 1);
        // Stopped by name first, so that a timer left from an earlier fight does not run alongside
        // the new one.
        mm->stop_routine("bossTimer");
        mm->start_routine("bossTimer", mm->bossTimer());
    }
    // This countdown starts with the fight, not after it, so a fight of more than 5 s leaves it at
    // 0 by the end.
    boss_coolTime = 5;
    start_boss_countdown();
    // The boss button has been hidden since playBossStart, so this normally just fills the
    // cool-down and clears canUseSkill. The sweep waits for stopBoss to show the button again.
    if (auto* cool = cooltime::Instance()) cool->UseSkill();
    if (mm) show(mm->bt_boss_exit, true);
}

void game_scene1::stopBoss() {
    if (!isBosstime) return;
    auto* mm = MonsterManager::Instance();
    if (mm) show(mm->bt_boss_exit, false);
    toast(&alert_toast::stage_msg, "보스모드가 종료되었습니다.");
    playStart();
    isBosstime = false;
    // The button must be shown before the next call, because useSkill_ starts the sweep only while
    // it is visible.
    if (mm) show(mm->bt_boss, true);
    // useSkill_ and not UseSkill: canUseSkill is normally already false from the fight's start,
    // and UseSkill would then do nothing, leaving the button full and never ready.
    if (auto* cool = cooltime::Instance()) cool->useSkill_();
}

void game_scene1::bossBtOn() {
    auto paint = [this](std::size_t part, bool is_text, Color c) {
        if (is_text)
            ui::set_text_color(grp_bossbt[part], c);
        else
            ui::set_image_color(grp_bossbt[part], c);
    };
    paint(0, false, Color::rgba8(255, 255, 255, 200));
    paint(1, true, Color::rgba8(255, 255, 255, 255));
    paint(2, false, Color::rgba8(0, 0, 0, 127));
    // The two switches take their colours from the store, so a setting changed while the group was
    // cleared shows correctly here.
    paint(3, false, store::get(keys::boss_repeat) == 1 ? auto_mode::kOn : auto_mode::kOff);
    paint(4, false, store::get(keys::boss_auto) == 1 ? auto_mode::kOn : auto_mode::kOff);
    paint(5, true, Color::rgba8(255, 255, 255, 255));
    paint(6, true, Color::rgba8(255, 255, 255, 255));
}

// Clears only the colours and leaves the objects active, so bossBtOn has to repaint all seven
// entries to bring the group back.
void game_scene1::bossBtOff() {
    constexpr Color kClear = {0, 0, 0, 0};
    for (std::size_t part : {0u, 2u, 3u, 4u}) ui::set_image_color(grp_bossbt[part], kClear);
    for (std::size_t part : {1u, 5u, 6u}) ui::set_text_color(grp_bossbt[part], kClear);
}

void game_scene1::start_boss_countdown() {
    // Only one countdown may run, since two would each take a second off the shared boss_coolTime.
    stop_routine("bossCoolTime");
    start_routine("bossCoolTime", bossCoolTime());
}

engine::Routine game_scene1::bossCoolTime() {
    for (;;) {
        char text[24];
        std::snprintf(text, sizeof text, "00:%02d", boss_coolTime);
        ui::set_text(txt_boss_coolTime, text);
        if (boss_coolTime <= 0) co_return;
        // The field runs one ahead of the text. From 5, the label shows 00:05 while the field is
        // already 4; the field reaches 0 after 4 s, and the label shows 00:00 after 5 s.
        --boss_coolTime;
        co_await engine::wait(1.0);
    }
}

// ---- the scene's objects ----

game_scene1& game_scene1::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "game_scene1");

    // The soldier, left of the field: walking between two targets, shooting otherwise.
    GameObject& walk = build_doll<char_move_controler>(obj, "char_walk", -190, -60, 190, 250).object();
    // The soldier starts out shooting; move_motion_dash and its reverse call swap the two dolls.
    walk.set_active(false);
    GameObject& shoot = build_doll<char_shot_ani_controler>(obj, "char_shot", -190, -60, 190, 250).object();

    // Speed lines, at rest over the field; a walk pulls them off to the left.
    GameObject& dash_parent = ui::place(obj, "grp_dash", -662, 321.5f, 0, 0);
    // The offset cancels that of the parent, which centres the lines on the field.
    // move_motion_dash_reverse_call repeats these numbers, so change both together.
    GameObject& dash = ui::place(dash_parent, "dash_line", 662, -321.5f, 720, 560);
    std::vector<GameObject*> lines;
    for (int i = 0; i < 6; ++i) {
        GameObject& l =
            ui::place(dash, "dash_" + std::to_string(i), 120.0f * (i % 3) - 60, 180 - 70.0f * i, 260, 6);
        l.add_image("battle/dash_line");
        l.set_active(false);
        lines.push_back(&l);
    }

    // Muzzle effects and the two bullet pools; entry 0 of each pool marks its muzzle.
    constexpr Vec3 kMuzzle = {-95, -25, 0};
    constexpr Vec3 kMuzzleEnemy = {95, -25, 0};
    GameObject& fx = ui::full(obj, "grp_gun_effect");
    std::vector<GameObject*> effects;
    for (int i = 0; i < 3; ++i) {
        // A burst that ends by itself: showing it again replays it.
        GameObject& e = ui::place(fx, "ani_" + std::to_string(i), kMuzzle.x + 10, kMuzzle.y, 60, 40);
        auto& flash = e.add_particle();
        flash.count = 7;
        flash.lifetime = 0.12f;
        flash.color = Color::rgba8(255, 214, 90);
        e.set_active(false);
        effects.push_back(&e);
    }
    auto pool = [&obj](const char* name, Vec3 muzzle) {
        GameObject& g = ui::full(obj, name);
        std::vector<GameObject*> out;
        for (int i = 0; i < kBullets; ++i) {
            GameObject& b = ui::place(g, "bullet_" + std::to_string(i), muzzle.x, muzzle.y, 43, 21);
            b.add_image("battle/bullet");
            b.set_active(false);
            out.push_back(&b);
        }
        return out;
    };
    std::vector<GameObject*> bullets = pool("grp_bullet", kMuzzle);
    std::vector<GameObject*> bullets_enemy = pool("grp_bullet_enemy", kMuzzleEnemy);

    // Damage numbers: at x 269 of their group, which puts them over the target (the opponent's
    // over the soldier).
    auto numbers = [&obj](const char* name, float x) {
        // The group's y of 230 and each text's -230 cancel out, and place_damage relies on this
        // same 230.
        GameObject& g = ui::place(obj, name, x, 230, 0, 0);
        std::vector<GameObject*> out;
        for (int i = 0; i < kDamageTexts; ++i) {
            GameObject& t = ui::place(g, "txt_damage_" + std::to_string(i), 269, -230, 360, 90);
            auto& text = t.add_text("");
            text.font_size = 30;
            text.outline_color = {0, 0, 0, 1};
            text.shadow_color = {0, 0, 0, 1};
            // The same scale damageMotion restores after an ordinary hit.
            t.scale = {1.6f, 1.6f, 1.6f};
            t.set_active(false);
            out.push_back(&t);
        }
        return out;
    };
    std::vector<GameObject*> damage = numbers("grp_damage", -110);
    // With the 269 of each text, -460 comes to x -191, right at the soldier's -190, while -110
    // above comes to 159 on the target's side.
    std::vector<GameObject*> damage_enemy = numbers("grp_damage_me_atk", -460);

    // Titles and the stage banner.
    // Outlined and shadowed: the titles stand over sky, sun and hills alike.
    GameObject& title = ui::place(obj, "txt_title_stage", 0, 245, 420, 40);
    auto& title_text = title.add_text("");
    title_text.font_size = 32;
    title_text.outline_color = Color::rgba8(20, 30, 50, 230);
    title_text.shadow_color = Color::rgba8(0, 0, 0, 120);
    GameObject& name = ui::place(obj, "txt_title_name", 0, 208, 420, 32);
    auto& name_text = name.add_text("");
    name_text.font_size = 24;
    name_text.outline_color = Color::rgba8(20, 30, 50, 230);
    name_text.shadow_color = Color::rgba8(0, 0, 0, 120);
    GameObject& banner = ui::place(obj, "txt_boss_count", 0, 80, 520, 90);
    banner.add_text("").font_size = 56;

    // The boss countdown; the scene start puts it on the boss button.
    GameObject& countdown = ui::place(obj, "txt_boss_coolTime", 0, -38, 110, 32);
    countdown.add_text("00:30").font_size = 22;

    // The three ad-buff buttons down the left edge; the shop binds them.
    std::array<GameObject*, 3> ads{};
    for (int i = 0; i < 3; ++i) {
        GameObject& a = ui::place(obj, "adButton" + std::to_string(i + 1), -315, 150 - 78.0f * i, 66, 66);
        a.add_image("shop/ad_buff" + std::to_string(i + 1));
        ads[static_cast<std::size_t>(i)] = &a;
    }

    // The boss intro, over everything of the field made before it: a darkened field and its banner.
    GameObject& intro = ui::full(obj, "boss_effect");
    GameObject& intro_bg = ui::full(intro, "boss_effect_bg");
    intro_bg.add_image("battle/boss_effect_bg").color = Color::rgba8(0, 0, 0, 165);
    GameObject& intro_title = ui::place(intro, "boss_effect_title", 0, 40, 520, 140);
    intro_title.add_image("battle/boss_effect_title");
    auto& intro_text = ui::place(intro_title, "txt_boss_effect_title", 0, 0, 500, 120).add_text("보스 출현!");
    intro_text.font_size = 64;
    intro_text.outline_color = Color::rgba8(90, 10, 10, 255);
    intro_text.shadow_color = Color::rgba8(0, 0, 0, 150);
    intro.set_active(false);

    game_scene1& sc = obj.add_component<game_scene1>();
    // The vectors are moved into the component, so the locals are not to be used after this point.
    sc.bullet = std::move(bullets);
    sc.bullet_enemy = std::move(bullets_enemy);
    sc.ani = std::move(effects);
    // These are starting values: start() replaces each with the position of bullet 0 when its pool
    // is not empty.
    sc.location = kMuzzle;
    sc.location_enemy = kMuzzleEnemy;
    sc.txt_boss_coolTime = &countdown;
    sc.txt_boss_count = &banner;
    sc.txt_title_stage = &title;
    sc.txt_title_name = &name;
    sc.txt_damage = std::move(damage);
    sc.txt_damage_me_atk = std::move(damage_enemy);
    sc.dash_line = &dash;
    sc.array_dash_line = std::move(lines);
    sc.char_walk = &walk;
    sc.char_shot = &shoot;
    sc.adButton1 = ads[0];
    sc.adButton2 = ads[1];
    sc.adButton3 = ads[2];
    sc.boss_effect = &intro;
    sc.boss_effect_title = &intro_title;
    sc.boss_effect_bg = &intro_bg;
    return sc;
}

}  // namespace game
