/*
 * Puts a target on the field, takes hits off it and settles its death. setMonster asks the side
 * modes whether one is running and lets either that mode or spawn_ordinary set hp, which it then
 * copies to TotalHP as the full bar. getDamage lowers the bar and hp with each hit; at zero the
 * target dies, rewards are paid, and delay2 starts the next round half a second later. isalive
 * blocks hits between a death and the next spawn. The scene's isBosstime separates boss fights
 * from ordinary ones and also keeps bossTimer running, so the moment it is cleared matters.
 */
#include "game/battle/MonsterManager.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/int32.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "common/data/cell.hpp"
#include "game/core/store.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::show;
using engine::BigInt;
using engine::GameObject;
using engine::TweenProp;
using engine::Vec3;

using battle::sound;
using battle::toast;
using battle::tweens;

// The boss palette: the step's picture in deeper, redder colours.
constexpr engine::Color kBossTint = engine::Color::rgba8(255, 150, 130);

// hp - hp * count / 1000, the supply items' cut.
BigInt reduced(const BigInt& hp, std::int32_t count) { return hp - hp * BigInt(count) / BigInt(1000); }

// Guide progress of the kill: one more on "guide_amount", kept even while the guide chain is not
// in the scene, then the report to the chain.
void guide_hook() {
    store::add(keys::guide_amount, 1);
    events().emit(GuideProgress{store::get(keys::guide)});
    store::save();
}

// Picture n ends up at entry n - 1, the way the step pictures are looked up.
std::vector<std::string> names(const std::string& folder, int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) out.push_back(folder + std::to_string(n));
    return out;
}

GameObject* slot(const std::vector<GameObject*>& v, int i) { return battle::at<GameObject*>(v, i, nullptr); }

}  // namespace

MonsterManager::MonsterManager(const data::monster_hp* mon_hp, const data::item_table* itemTb)
    : spr_monster(names("monster/", kLastStep)),
      spr_monster_dun1(names("monster/dun1/", 3)),
      spr_monster_dun2(names("monster/dun2/", 10)),
      spr_monster_dun3(names("monster/dun3/", 10)),
      spr_monster_week_dun(names("monster/week_dun/", 15)),
      mon_hp(mon_hp),
      itemTb(itemTb),
      monsterHP(10000) {
    // Each copy of supply item 9 adds 0.05 seconds to the boss clock: 40 copies give 10 + 2 = 12
    // seconds. The count is read once here, and without an app the store is not touched.
    if (engine::has_app())
        boss_MaxTime = boss_nowtime = 10.0f + 0.05f * static_cast<float>(store::get(keys::supply_cnt(9)));
}

void MonsterManager::start() {
    // Bursts begin again at slot 0 with every coin hidden.
    gold_effect_cnt = 0;
    for (auto* coins : {&gold_effect1, &gold_effect2, &gold_effect3})
        for (auto* c : *coins) show(c, false);
}

// ---- hit points ----

void MonsterManager::setMonsterHP() {
    // The ordinary hit points of the table's last row seed the steps beyond it. Without a table
    // the seed is zero, and so are all the values grown from it.
    BigInt v = mon_hp ? data::to_big(mon_hp->row(kTableSteps - 1).hp) : BigInt();
    monsterHP[kTableSteps - 1] = v;
    // Each later step grows from the one before by 1.7, 2.1, 2.3 or 2.5. Index i is step i + 1, so
    // the factor 21 starts at step 1651. Multiplying before dividing keeps the fraction in whole
    // numbers: 1000 becomes 1700, then 2890. The loop must run upwards, as each entry needs the
    // finished one below it.
    for (int i = kTableSteps; i < kLastStep; ++i) {
        int factor = i < 1650 ? 17 : i < 1700 ? 21 : i < 1800 ? 23 : 25;
        monsterHP[static_cast<std::size_t>(i)] =
            monsterHP[static_cast<std::size_t>(i) - 1] * BigInt(factor) / BigInt(10);
    }
}

BigInt MonsterManager::step_hp(int s, bool boss) {
    // The grown values are filled in on first use; the flag is shared with setMonster, so
    // whichever runs first does the work once.
    if (!setMonHPCalled) {
        setMonsterHP();
        setMonHPCalled = true;
    }
    // A step outside 1 to 1,900 (a broken store) fights the nearest real one.
    s = std::clamp(s, 1, kLastStep);
    // Steps inside the table have their own boss column; steps beyond it have only the ordinary
    // value, and their boss gets ten times that.
    if (s <= kTableSteps) {
        if (!mon_hp) return BigInt();
        const auto& row = mon_hp->row(s - 1);
        return data::to_big(boss ? row.boss_hp : row.hp);
    }
    const BigInt& v = monsterHP[static_cast<std::size_t>(s) - 1];
    return boss ? v * BigInt(10) : v;
}

// Applies the bonuses one after another to the running figure, so they compound rather than add
// up, and doubles the result at the end. A base of 1000 with no bonus pays 2000.
BigInt MonsterManager::kill_gold(const BigInt& base) const {
    BigInt g = base;
    // A bonus is never a loss, whatever a corrupt store or table holds.
    auto step = [&g](const BigInt& q) {
        if (q.sign() > 0) g = g.percent_step(q);
    };
    // Without an item table the foot item's bonus is left out and the others still apply.
    if (itemTb) step(data::to_big(itemTb->row(store::get(keys::equipped(keys::Kind::foot))).foot));
    step(BigInt(spec_manager::count_percent(store::get(keys::supply_cnt(2)), 300)));
    step(spec_manager::package_percent(&data::row::exl_package::effect_gold));
    // The buff yields no value when it does not apply, and the step is then skipped.
    if (auto q = spec_manager::ad_buff_percent(store::get(keys::ad2On), store::get(keys::item_advertise))) step(BigInt(*q));
    return g * BigInt(2);
}

// ---- spawn ----

void MonsterManager::setMonster(bool isboss, int step_idx) {
    if (!setMonHPCalled) {
        setMonsterHP();
        setMonHPCalled = true;
    }
    // Null means an ordinary stage fight. Otherwise the mode's target and bar are pointers to
    // members of this class, either of which may be null, and its spawn, hit and kill hooks are
    // optional.
    const auto mode = side_modes().running(game_scene1::Instance());
    // Every target comes alive turned towards the soldier; a mode's target also hides the stage's
    // bars. The duel has no target of its own: its spawn shows the opponent.
    if (!mode || mode->target) {
        // Must be set again at each spawn: getDamage ignores hits on a dead target.
        isalive = true;
        if (obj_monster) obj_monster->rotation = {0, 20, -3.5f};
        if (mode) {
            show(obj_monster_hp, false);
            show(obj_monster_time, false);
        }
    }
    GameObject* bar = obj_monster_hp;
    if (mode) {
        // For a mode with a bar, the hook has to leave the new target's hit points in hp, because
        // they are read into TotalHP just below.
        if (mode->spawn) mode->spawn(*this);
        bar = mode->bar ? this->*mode->bar : nullptr;
    } else {
        spawn_ordinary(isboss, step_idx);
    }
    if (!mode || mode->bar) {
        // A target needs a hit point: a supply count of 1,000 or more or a blank cell would
        // otherwise spawn one that is dead already and divides the bar by zero.
        if (hp < BigInt(1)) hp = BigInt(1);
        // The bar is full exactly when TotalHP is set, so the fractions taken off later refer to
        // this target and not the previous one.
        ui::set_bar(bar, 1);
        TotalHP = hp;
    }
    // Everything but a mode without a target puts the duel opponent away.
    if (!mode || mode->target) show(pvp_usr, false);
}

// Sets up the stage target's picture, size and hp only; the lower limit on hp, the full bar and
// TotalHP are left to setMonster, which calls it.
void MonsterManager::spawn_ordinary(bool isboss, int step_idx) {
    show(obj_monster_grp, true);
    show(obj_monster_grp_dun1, false);
    show(obj_monster_hp_dun1, false);
    show(obj_monster_grp_world_boss, false);
    show(obj_monster_hp, true);
    show(obj_monster_time, false);
    int s = std::clamp(step_idx, 1, kLastStep);
    static const std::string kNone;
    // A step without a picture gets the last one in the list, or an empty name if the list itself
    // is empty.
    ui::set_sprite(obj_monster, battle::at(spr_monster, s - 1, spr_monster.empty() ? kNone : spr_monster.back()));
    if (obj_monster_grp) {
        obj_monster_grp->rect.position = {2, -4, 0};
        obj_monster_grp->rotation = {0, 0, 0};
    }
    if (obj_monster) {
        show(obj_monster->find_child("img_boss_crown"), isboss);
        // Boss and ordinary targets share one picture object, so the colour has to be written in
        // both cases or a boss tint would stay on the next target.
        ui::set_image_color(obj_monster, isboss ? kBossTint : engine::Color{1, 1, 1, 1});
    }
    if (isboss) {
        if (auto* sc = game_scene1::Instance()) show(sc->boss_effect, false);
        show(obj_monster_time, true);
        // The resting size of a boss; an ordinary target rests at 0.65. motionBack returns to
        // these same two numbers, so they have to change together.
        ui::set_scale(obj_monster, 0.8f);
        // Supply item 3 cuts boss hit points and item 8 those of ordinary targets, by a thousandth
        // per copy: 5000 hit points with 120 copies become 5000 - 600 = 4400.
        hp = reduced(step_hp(s, true), store::get(keys::supply_cnt(3)));
        ui::set_bar(obj_monster_time, 1);
    } else {
        show(obj_monster_time, false);
        ui::set_scale(obj_monster, 0.65f);
        hp = ordinary_hp(s);
    }
}

// Kept apart from the spawn so the reduced hit points of a step can be worked out without placing
// a target.
BigInt MonsterManager::ordinary_hp(int s) { return reduced(step_hp(s, false), store::get(keys::supply_cnt(8))); }

void MonsterManager::setPvpUsr() {
    show(pvp_usr, true);
    auto* doll = char_shot_ani_controler_enemy::Instance();
    auto* spr = itemSpriManager::Instance();
    auto* pvp = game_pvp::Instance();
    // The opponent is already shown by now; with any of the three absent it keeps the clothes it
    // had.
    if (!doll || !spr || !pvp) return;
    static const std::string kNone;
    auto dress = [](GameObject* img, const std::vector<std::string>& arr, int grade) {
        // The opponent record comes from the server: a grade past the array shows nothing new.
        if (grade >= 0 && static_cast<std::size_t>(grade) < arr.size()) ui::set_sprite(img, arr[grade]);
    };
    // The grade is used directly as the index here, without subtracting 1. Gun, hand and foot
    // grades each dress two pictures.
    dress(doll->img_gun, spr->spr_gun, pvp->pvp_usr_e_gun);
    dress(doll->img_gun_layer, spr->spr_gun, pvp->pvp_usr_e_gun);
    dress(doll->img_left_hand, spr->spr_hand, pvp->pvp_usr_e_hand);
    dress(doll->img_right_hand, spr->spr_hand_left, pvp->pvp_usr_e_hand);
    dress(doll->img_head, spr->spr_ui_helmet, pvp->pvp_usr_e_helmet);
    dress(doll->img_jjokki, spr->spr_jjokki, pvp->pvp_usr_e_jjokki);
    dress(doll->img_knife, spr->spr_knife, pvp->pvp_usr_e_knife);
    dress(doll->img_left_foot, spr->spr_foot_left, pvp->pvp_usr_e_foot);
    dress(doll->img_right_foot, spr->spr_foot, pvp->pvp_usr_e_foot);
}

// ---- hits ----

void MonsterManager::lower_bar(GameObject* bar, const BigInt& p) {
    // A target without a positive total loses its whole bar, which also avoids dividing by zero.
    float d = 1;
    if (TotalHP.sign() > 0) {
        // p * 100000 / TotalHP, truncated, in a kept temporary: a hit allocates nothing.
        static thread_local mpz_class q;
        // Gives the hit's share of the total in steps of 1/100000. A hit of 250 on 1000 makes
        // 25000, so d is 0.25 and a full bar drops to 0.75. A hit below 1/100000 of the total
        // moves the bar by nothing although hp still falls, so hp, not the bar, decides death.
        mpz_mul_ui(q.get_mpz_t(), p.raw().get_mpz_t(), 100000);
        mpz_tdiv_q(q.get_mpz_t(), q.get_mpz_t(), TotalHP.raw().get_mpz_t());
        // A quotient of 100000 or more means the hit covers the whole total, and d stays 1. The
        // comparison is made on the big number, before narrowing, so a huge hit cannot wrap.
        if (mpz_cmp_ui(q.get_mpz_t(), 100000) < 0)
            d = static_cast<float>(mpz_fits_slong_p(q.get_mpz_t()) ? mpz_get_si(q.get_mpz_t()) : LONG_MIN) / 100000.0f;
    }
    ui::set_bar(bar, ui::bar(bar) - d);
}

// Squashes the picture to height y and schedules the given member function to undo it 0.05 seconds
// later. The name identifies the scheduled call.
void MonsterManager::bump(GameObject* pic, float y, const char* back_name, void (MonsterManager::*back)()) {
    if (!pic) return;
    tweens().to(*pic, TweenProp::ScaleY, y, 0.01);
    invoke(back_name, 0.05, [this, back] { (this->*back)(); });
}

void MonsterManager::bump_back(GameObject* pic, float y) {
    if (pic) tweens().to(*pic, TweenProp::ScaleY, y, 0.01);
}

void MonsterManager::motionBack() {
    // Also takes out the slight turn that setMonster gave the target at its spawn.
    if (obj_monster) obj_monster->rotation = {0, 0, 0};
    auto* sc = game_scene1::Instance();
    bump_back(obj_monster, sc && sc->isBosstime ? 0.8f : 0.65f);
}

void MonsterManager::motionBack_dun2() {
    if (obj_monster_dun1) obj_monster_dun1->rotation = {0, 0, 0};
    // The rest size of this picture is 0.6; the three functions below return theirs to 1.
    bump_back(obj_monster_dun1, 0.6f);
}

void MonsterManager::motionBack_top_mon() { bump_back(obj_monster_top, 1); }

void MonsterManager::motionBack_world_boss() { bump_back(obj_monster_world_boss, 1); }

void MonsterManager::motionBack_week_dun() { bump_back(obj_monster_week_dun, 1); }

void MonsterManager::getDamage() {
    auto* sm = spec_manager::Instance();
    if (!sm) return;
    // A reference, not a copy: the mode's hook, the bar and hp all use the spec manager's own
    // power value.
    const BigInt& p = sm->power;
    auto* sc = game_scene1::Instance();
    const auto mode = side_modes().running(sc);
    if (!mode) {
        // Hits that land between a death and the next spawn are dropped, so one target cannot die
        // and pay twice.
        if (!isalive) return;
        // Only the squash depends on being seen and on low power; the damage below counts in every
        // case.
        if (battle::seen() && !store::low_power())
            bump(obj_monster, sc && sc->isBosstime ? 0.77f : 0.62f, "motionBack",
                 &MonsterManager::motionBack);
        lower_bar(obj_monster_hp, p);
        hp -= p;
        if (hp.sign() <= 0) die_ordinary();
        return;
    }
    // A target with hit points takes hits only while alive; the world boss and the duel take all.
    if (mode->bar && !isalive) return;
    // Comes before the bar check because a mode without a bar has its whole hit handled in this
    // hook and goes no further.
    if (mode->hit) mode->hit(*this, p);
    if (!mode->bar) return;
    GameObject* bar = this->*mode->bar;
    lower_bar(bar, p);
    hp -= p;
    if (hp.sign() > 0) return;
    // The target is already dead and delay2 already scheduled when the kill hook runs, so a hook
    // that calls stopDelay does cancel the next round.
    die_in_mode(mode->target ? this->*mode->target : nullptr, bar);
    if (mode->kill) mode->kill(*this);
}

void MonsterManager::play_death_effect_dun2() {
    // Both death effects share one closing routine handle. An earlier closer still waiting would
    // stop the new burst too soon, so it is cancelled first.
    if (die_closer_) stop_routine(die_closer_);
    die_closer_ = start_routine("close_mindieEffect2", close_mindieEffect2());
    // Stopped before it is played so that a burst still running starts over.
    ui::stop_effect(monster_die_effect_dun2);
    ui::play_effect(monster_die_effect_dun2);
}

// ---- deaths and kills ----

void MonsterManager::die_in_mode(GameObject* grp, GameObject* bar) {
    // The mode's counterpart of die_ordinary: it ends the round and hides the target, but pays
    // nothing itself; that is left to the mode's kill hook.
    if (auto* sc = game_scene1::Instance()) sc->isGameover = true;
    isalive = false;
    show(grp, false);
    show(bar, false);
    invoke("delay2", 0.5, [this] { delay2(); });
}

void MonsterManager::die_ordinary() {
    // Only the looks depend on being seen. Sound, flags, rewards and the next round follow
    // regardless, so a fight nobody watches progresses the same way.
    if (battle::seen()) {
        if (die_closer_) stop_routine(die_closer_);
        die_closer_ = start_routine("close_mindieEffect", close_mindieEffect());
        if (!store::low_power()) {
            ui::stop_effect(monster_die_effect);
            ui::play_effect(monster_die_effect);
        }
    }
    sound(&Sound::PlayMonsterDeath);
    auto* sc = game_scene1::Instance();
    if (sc) sc->isGameover = true;
    isalive = false;
    show(obj_monster_grp, false);
    show(obj_monster_hp, false);
    show(obj_monster_time, false);
    if (obj_monster && battle::seen()) tweens().to(*obj_monster, TweenProp::Rotation, Vec3{0, 0, -100}, 0.2);
    if (sc) sc->start_routine("move_motion", sc->move_motion());
    // The next round starts through delay2 half a second from now; stopDelay can still cancel it.
    invoke("delay2", 0.5, [this] { delay2(); });
    // Read now because boss_kill clears isBosstime, and after_kill still needs to know what kind
    // of target died.
    const bool boss = sc && sc->isBosstime;
    // What was fought, before a first clear moves the stage on.
    const int stage = store::get(keys::stage);
    const int sub = store::get(keys::substage);
    if (boss)
        boss_kill();
    else
        ordinary_kill();
    // Sent after the rewards but with the stage and sub-stage saved above: a first clear of 3-7
    // still reports step 107 although the frontier is by then 108.
    after_kill(Kill{stage_chk::to_step(stage, sub), stage, sub, boss});
}

void MonsterManager::ordinary_kill() {
    int s = stage_chk::to_step(store::get(keys::stage), store::get(keys::substage));
    // Kills count towards the next step only when made on the frontier; replaying an earlier step
    // pays gold and adds to the totals but leaves this counter alone.
    if (s == store::get(keys::step)) {
        store::add(keys::kills, 1);
        store::save();
    }
    if (store::get(keys::guide) == 1) guide_hook();
    if (mon_hp)
        if (auto* goods = goodsManager::Instance())
            goods->calcGold(kill_gold(data::to_big(mon_hp->row(s - 1).gold)));
    battle::add_one(keys::total_kills);
    battle::add_one(keys::total_kills_mis_now);
    store::save();
}

void MonsterManager::boss_kill() {
    int stage = store::get(keys::stage);
    int sub = store::get(keys::substage);
    // Guide step 2 accepts a boss of any stage, while the steps in the table below belong to stage
    // 1 only.
    if (store::get(keys::guide) == 2) guide_hook();
    if (stage == 1) {
        // The first stage's guide steps for its bosses 10, 20, 30, 40 and 50.
        static constexpr std::array<std::pair<int, int>, 5> kGuideBosses = {
            {{10, 8}, {20, 9}, {30, 10}, {40, 11}, {50, 12}}};
        // Read again because guide_hook may just have reported progress, and a listener can have
        // moved the guide on. For example, beating boss 1-20 at guide step 9 counts.
        int guide = store::get(keys::guide);
        for (auto [boss_sub, step] : kGuideBosses) {
            if (sub == boss_sub && guide == step) {
                guide_hook();
                break;
            }
        }
    }
    auto* sc = game_scene1::Instance();
    // Ends the boss fight: bossTimer sees the cleared flag at its next check and stops without
    // declaring a defeat.
    if (sc) sc->isBosstime = false;
    show(bt_boss_exit, false);
    show(bt_boss, true);
    if (sc) sc->bossBtOn();
    if (auto* cool = cooltime::Instance()) cool->useSkill_();
    int step = stage_chk::to_step(stage, sub);
    if (mon_hp)
        if (auto* goods = goodsManager::Instance())
            goods->calcGold(kill_gold(data::to_big(mon_hp->row(step - 1).gold) * BigInt(10)));
    // True only for a boss at the frontier, so the message, the advance and the StageCleared event
    // do not come again on replays.
    if (clearChk(stage, sub) == 1) {
        toast(&alert_toast::stage_msg,
              "STAGE " + std::to_string(stage) + "-" + std::to_string(sub) + " 클리어!!");
        stageUp();
        // With boss repeat on, stageUp leaves the current stage as it is, so the title has nothing
        // new to show.
        if (store::get(keys::boss_repeat) != 1 && sc) sc->setTitle();
        if (sub == 20) {
            auto* lock = menu_lock::Instance();
            // The message depends on the lock still being visible, so a later stage's 20th boss
            // does not announce the medals again once it is gone.
            if (lock && ui::shown(lock->bt_lock[4])) {
                lock->setLock();
                toast(&alert_toast::alarm_system, "훈장 시스템 오픈");
            }
        }
        // Listeners get the stage that was cleared, while the store already holds the raised
        // frontier.
        events().emit(StageCleared{stage, sub});
    }
    battle::add_one(keys::total_boss_kills);
    battle::add_one(keys::total_boss_kills_mis_now);
    store::save();
}

void MonsterManager::after_kill(const Kill& kill) {
    // The drops, the low-power tallies and the missions hear of it.
    events().emit(kill);
    // Wraps the counter so the slots are used in turn. It also advances for kills whose burst is
    // not drawn.
    if (gold_effect_cnt >= kGoldSlots) gold_effect_cnt = 0;
    if (battle::seen() && !store::low_power() && store::get(keys::lowpower_mode3) != 1)
        start_routine("show_goldEffect", show_goldEffect(gold_effect_cnt));
    ++gold_effect_cnt;
}

int MonsterManager::clearChk(int stage, int sub_stage) {
    // A step below the frontier was cleared before, so this returns without recording a result.
    if (stage_chk::to_step(stage, sub_stage) < store::get(keys::step)) return 0;
    // Records a win for the automatic boss challenge; bossTimer writes 0 under the same key when
    // time runs out.
    if (store::get(keys::boss_auto) == 1) store::save(keys::bossSuccess, 1);
    return 1;
}

void MonsterManager::stageUp() {
    // The frontier ends with the picture list, which has one entry per step up to kLastStep.
    int step = store::get(keys::step);
    // The last step stays the frontier once it is cleared.
    if (step >= static_cast<int>(spr_monster.size())) return;
    store::set(keys::step, step + 1);
    // With boss repeat on the frontier still rises, but the battle stays where it is. Otherwise
    // setStage runs after the new step has been stored, so it can rely on it.
    if (store::get(keys::boss_repeat) != 1)
        if (auto* chk = stage_chk::Instance()) chk->setStage();
    // The kill count belongs to the frontier step, so a new frontier starts from zero.
    store::set(keys::kills, 0);
    store::save();
}

void MonsterManager::delay2() {
    // Undoes the tilt of the death animation before the picture is used for the next target.
    if (obj_monster) obj_monster->rotation = {0, 0, 0};
    if (auto* sc = game_scene1::Instance()) sc->playStart();
}

void MonsterManager::stopDelay() { cancel_invoke("delay2"); }

// ---- the boss clock ----

engine::Routine MonsterManager::bossTimer() {
    // Counts down from whatever boss_nowtime holds and never refills it, so it has to be set
    // before each fight; after a defeat it stands at 0. The fight is checked before and after each
    // wait, since it can end in between.
    auto fighting = [] {
        auto* sc = game_scene1::Instance();
        return sc && sc->isBosstime;
    };
    for (;;) {
        if (!fighting()) co_return;
        if (engine::app().drawing) {  // the clock's text is the picture only
            char text[32];
            std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(boss_nowtime));
            ui::set_text(txt_monster_time, text);
        }
        // Takes 0.1 / boss_MaxTime off the bar at each tick: with 12 seconds that is 1/120, so the
        // bar and the clock run out together.
        ui::set_bar(obj_monster_time, ui::bar(obj_monster_time) - 1.0f / (boss_MaxTime / 0.1f));
        co_await engine::wait(0.1);
        // The boss died or the player left during the wait.
        if (!fighting()) co_return;
        boss_nowtime -= 0.1f;
        if (boss_nowtime <= 0) {
            // Tells the automatic boss challenge that the attempt failed, the counterpart of the 1
            // written by clearChk.
            if (store::get(keys::boss_auto) == 1) store::save(keys::bossSuccess, 0);
            // Set to exactly zero because repeated float subtraction seldom lands on it, and the
            // exit test below compares for equality.
            boss_nowtime = 0;
            ui::set_text(txt_monster_time, "0.0s");
            toast(&alert_toast::stage_msg, "보스에게 패배하였습니다.\n강해져서 다시 도전해 주세요.");
            // Not null here: fighting() has just found the scene, and nothing has been awaited
            // since.
            auto* sc = game_scene1::Instance();
            sc->playStart();
            sc->isBosstime = false;
            show(bt_boss, true);
            if (auto* cool = cooltime::Instance()) cool->useSkill_();
        }
        if (boss_nowtime == 0) co_return;
    }
}

// ---- effects ----

engine::Routine MonsterManager::close_mindieEffect() {
    // Matches the 0.5 second particle lifetime given in the effect helper, so the burst has run
    // its course when it is stopped.
    co_await engine::wait(0.5);
    ui::stop_effect(monster_die_effect);
}

engine::Routine MonsterManager::close_mindieEffect2() {
    co_await engine::wait(0.5);
    ui::stop_effect(monster_die_effect_dun2);
}

engine::Routine MonsterManager::show_goldEffect(int idx) {
    // Handles rather than pointers, because the objects may be destroyed while the routine waits;
    // each use after a wait asks the handle again and skips what is gone.
    const engine::ObjectHandle grp = slot(gold_effect_grp, idx);
    const std::array<engine::ObjectHandle, 3> coins = {slot(gold_effect1, idx), slot(gold_effect2, idx),
                                                       slot(gold_effect3, idx)};
    if (!grp) co_return;
    auto& rnd = engine::app().look_random;
    auto each = [&](auto fn) {
        for (const auto& h : coins)
            if (GameObject* c = h.get()) fn(*c);
    };
    each([](GameObject& c) {
        c.set_active(true);
        // Restores full opacity, as the previous burst in this slot faded the coins to
        // transparent.
        c.add_image().color = {1, 1, 1, 1};
    });
    // The slot is reused, so the group and the coins are put back at their starting points before
    // they move.
    grp->rect.position = {212, -4, 0};
    constexpr Vec3 kStart[] = {{178, -225, 0}, {91, -259, 0}, {25, -238, 0}};
    constexpr std::pair<float, float> kFlyX[] = {{-70, 130}, {0, 200}, {-70, 200}};
    tweens().to(*grp.get(), TweenProp::PosY, 35.0f, 0.2);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        GameObject* c = coins[i].get();
        if (!c) continue;
        c->rect.position = kStart[i];
        // Each coin drifts sideways to a random point in its own range, so the three spread out.
        tweens().to(*c, TweenProp::PosX, rnd.range_float(kFlyX[i].first, kFlyX[i].second), 0.25);
    }
    co_await engine::wait(0.1);
    each([](GameObject& c) { tweens().to(c, TweenProp::Rotation, Vec3{0, 550, 0}, 0.5); });
    co_await engine::wait(0.1);
    each([](GameObject& c) { tweens().to(c, TweenProp::Rotation, Vec3{0, -550, 0}, 0.5); });
    co_await engine::wait(0.1);
    each([](GameObject& c) { tweens().to(c, TweenProp::Rotation, Vec3{0, 550, 0}, 0.25); });
    if (GameObject* g = grp.get()) tweens().to(*g, TweenProp::PosY, -26.0f, 0.25);
    // The coins drop while the group sinks with them; the fade starts 0.35 seconds later, after
    // these 0.25 second falls have ended.
    each([&](GameObject& c) { tweens().to(c, TweenProp::PosY, rnd.range_float(-730, -700), 0.25); });
    co_await engine::wait(0.35);
    each([](GameObject& c) {
        tweens().to(c, TweenProp::Rotation, Vec3{0, -550, 0}, 0.25);
        tweens().to(c, TweenProp::ImageColor, engine::Color{1, 1, 1, 0}, 0.3);
    });
    co_await engine::wait(1.0);
    // A burst holds its slot for about 1.65 seconds in all, the sum of its waits.
    each([](GameObject& c) { c.set_active(false); });
}

// ---- the scene's objects ----

namespace {

// The object's name also selects its picture under battle/, so renaming a bar changes the image it
// loads. The bar starts full.
GameObject& make_bar(GameObject& parent, const std::string& name, float y, float h, bool shown_now) {
    GameObject& b = ui::place(parent, name, 0, y, 220, h);
    b.add_image("battle/" + name);
    b.add_slider(1);
    b.set_active(shown_now);
    return b;
}

// A target group with its picture, laid out around the group's centre.
GameObject& target(GameObject& parent, const std::string& grp, const std::string& pic, float w, float h,
                   GameObject** picture) {
    // Group and picture are separate objects: the group is shown, hidden and moved as a whole,
    // while the picture alone is squashed, turned and tinted.
    GameObject& g = ui::place(parent, grp, 2, -4, w, h);
    GameObject& p = ui::place(g, pic, 0, 0, w, h);
    p.add_image();
    *picture = &p;
    return g;
}

// Only describes the burst; it is started with ui::play_effect. Its lifetime has to stay in line
// with the wait in the closing routines.
GameObject& effect(GameObject& parent, const std::string& name, engine::Color color, int count) {
    GameObject& e = ui::place(parent, name, 2, -4, 240, 240);
    auto& p = e.add_particle();
    p.color = color;
    p.count = count;
    p.lifetime = 0.5f;
    return e;
}

}  // namespace

MonsterManager& MonsterManager::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "MonsterManager");
    // The target side of the field, right of the soldier.
    GameObject& field = ui::place(obj, "monster_field", 160, 0, 320, 380);
    GameObject* pic = nullptr;
    GameObject* pic_dun = nullptr;
    GameObject* pic_top = nullptr;
    GameObject* pic_week = nullptr;
    GameObject* pic_world = nullptr;
    GameObject& grp = target(field, "obj_monster_grp", "obj_monster", 260, 260, &pic);
    // A boss wears a crown and the boss palette (a tint on its step's picture).
    GameObject& crown = ui::place(*pic, "img_boss_crown", 0, 108, 120, 90);
    crown.add_image("battle/boss_crown");
    crown.set_active(false);
    GameObject& grp_dun = target(field, "obj_monster_grp_dun1", "obj_monster_dun1", 260, 260, &pic_dun);
    GameObject& grp_top = target(field, "obj_monster_grp_top", "obj_monster_top", 260, 260, &pic_top);
    GameObject& grp_week =
        target(field, "obj_monster_grp_week_dun", "obj_monster_week_dun", 260, 260, &pic_week);
    GameObject& grp_world =
        target(field, "obj_monster_grp_world_boss", "obj_monster_world_boss", 320, 320, &pic_world);
    // Only the ordinary target starts visible; the modes' groups stay hidden until they are
    // needed.
    for (GameObject* g : {&grp_dun, &grp_top, &grp_week, &grp_world}) g->set_active(false);
    GameObject& hp_bar = make_bar(field, "obj_monster_hp", 165, 18, true);
    GameObject& time_bar = make_bar(field, "obj_monster_time", 190, 14, false);
    GameObject& time_text = ui::place(time_bar, "txt_monster_time", 0, 20, 140, 26);
    time_text.add_text("").font_size = 20;
    GameObject& hp_dun = make_bar(field, "obj_monster_hp_dun1", 165, 18, false);
    GameObject& hp_top = make_bar(field, "obj_monster_hp_top", 165, 18, false);
    GameObject& hp_week = make_bar(field, "obj_monster_hp_week_dun", 165, 18, false);
    GameObject& die = effect(field, "monster_die_effect", engine::Color::rgba8(255, 230, 250), 16);
    GameObject& die2 = effect(field, "monster_die_effect_dun2", engine::Color::rgba8(255, 230, 250), 16);
    GameObject& tank = effect(field, "tank_die_effect", engine::Color::rgba8(255, 150, 60), 20);
    tank.set_active(false);
    // The duel opponent stands where the target stands.
    GameObject& opponent = build_doll<char_shot_ani_controler_enemy>(field, "pvp_usr", 10, -60, 190, 250).object();
    opponent.set_active(false);

    // Coin bursts, one slot per kill in turn. The burst's coordinates are those of a larger layer,
    // so the slots sit in a layer scaled down to the field and raised so that the coins leap off
    // the target and land on the ground in front of it, inside the field.
    GameObject& coins = ui::place(obj, "gold_effect", 20, 176, 0, 0);
    // Positions inside this layer shrink to 0.4: a slot at x 212 appears at 20 + 212 * 0.4 = 104.8
    // in the parent's coordinates.
    coins.scale = {0.4f, 0.4f, 1};
    std::vector<GameObject*> groups, c1, c2, c3;
    for (int i = 0; i < kGoldSlots; ++i) {
        GameObject& g = ui::place(coins, "gold_effect_grp" + std::to_string(i), 212, -4, 0, 0);
        groups.push_back(&g);
        int n = 0;
        // Each slot adds one coin to each of the three lists, so the slot's index finds its group
        // and all its coins, as show_goldEffect requires.
        for (auto* list : {&c1, &c2, &c3}) {
            GameObject& c = ui::place(g, "coin" + std::to_string(++n), 0, 0, 90, 90);
            c.add_image("battle/coin");
            c.set_active(false);
            list->push_back(&c);
        }
    }

    // The boss button, bottom right of the field; the exit button above it during a fight.
    GameObject& boss = ui::place(obj, "bt_boss", 285, -215, 120, 120);
    boss.add_image("battle/bt_boss");
    boss.add_button([] {
        // The scene is looked up when the button is pressed, so the button can be built before the
        // scene component exists.
        if (auto* sc = game_scene1::Instance()) sc->playBossStart();
    });
    GameObject& dim = ui::place(boss, "img_dim", 0, -38, 120, 44);
    dim.add_image("battle/bt_boss_dim").color = engine::Color::rgba8(0, 0, 0, 127);
    GameObject& label = ui::place(boss, "txt_boss", 0, 18, 120, 40);
    label.add_text("보스").font_size = 32;
    GameObject& glow = ui::place(boss, "bt_boss_effect", 0, 0, 150, 150);
    // The ready glow twinkles round the button while a boss may be started.
    auto& twinkle = glow.add_particle();
    twinkle.loop = true;
    twinkle.lifetime = 1.0f;
    twinkle.count = 8;
    twinkle.color = engine::Color::rgba8(255, 225, 120);
    GameObject& exit = ui::place(obj, "bt_boss_exit", 285, 225, 110, 56);
    exit.add_image("battle/bt_boss_exit");
    exit.add_button([] {
        if (auto* sc = game_scene1::Instance()) sc->stopBoss();
    });
    ui::place(exit, "txt_boss_exit", 0, 0, 110, 40).add_text("나가기").font_size = 24;
    exit.set_active(false);

    // Added once the objects exist; until the assignments below are done, its pointers do not lead
    // to them.
    MonsterManager& mm = obj.add_component<MonsterManager>();
    mm.obj_monster_grp = &grp;
    mm.obj_monster = pic;
    mm.obj_monster_hp = &hp_bar;
    mm.obj_monster_time = &time_bar;
    mm.txt_monster_time = &time_text;
    mm.obj_monster_grp_dun1 = &grp_dun;
    mm.obj_monster_dun1 = pic_dun;
    mm.obj_monster_hp_dun1 = &hp_dun;
    mm.obj_monster_grp_top = &grp_top;
    mm.obj_monster_top = pic_top;
    mm.obj_monster_hp_top = &hp_top;
    mm.obj_monster_grp_week_dun = &grp_week;
    mm.obj_monster_week_dun = pic_week;
    mm.obj_monster_hp_week_dun = &hp_week;
    mm.obj_monster_grp_world_boss = &grp_world;
    mm.obj_monster_world_boss = pic_world;
    ui::set_sprite(pic_world, "monster/world_boss");
    // The vectors hold plain pointers to objects that live in the scene, so moving them hands over
    // the lists without touching the coins.
    mm.gold_effect_grp = std::move(groups);
    mm.gold_effect1 = std::move(c1);
    mm.gold_effect2 = std::move(c2);
    mm.gold_effect3 = std::move(c3);
    mm.bt_boss = &boss;
    mm.bt_boss_exit = &exit;
    mm.bt_boss_effect = &glow;
    mm.canvas_char = &obj;
    mm.tank_die_effect = &tank;
    mm.monster_die_effect = &die;
    mm.monster_die_effect_dun2 = &die2;
    mm.pvp_usr = &opponent;
    return mm;
}

}  // namespace game
