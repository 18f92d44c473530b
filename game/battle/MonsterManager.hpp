#pragma once
// The current target of the battle, in every mode that borrows the battle screen: the spawn with
// its hit points, each hit, the kill, and on the stages the kill's gold, counters and progress
// reports (a Kill event for the drops, the tallies and the missions); a boss kill at the frontier
// step advances "step". A side mode's target is handled with the mode's own handlers (side_modes).
// Also the boss clock.
//
// Hit points: rows of monster_hp for steps 1 to 1,400; steps 1,401 to 1,900 are derived once, on
// the first spawn, from step 1,400 by fixed growth factors and kept in monsterHP.
#include <string>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "common/data/loader.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager : public engine::Component, public engine::Single<MonsterManager> {
public:
    MonsterManager(const data::monster_hp* mon_hp = &data::tables().monster_hp,
                   const data::item_table* itemTb = &data::tables().item_table);

    static constexpr int kTableSteps = 1400;  // steps with their own row of monster_hp
    static constexpr int kLastStep = 1900;
    static constexpr int kGoldSlots = 10;

    engine::BigInt hp;       // hit points left
    engine::BigInt TotalHP;  // hit points at the spawn: the bar's full length
    bool isalive = false;    // the target can take hits
    engine::GameObject* obj_monster_grp = nullptr;
    engine::GameObject* obj_monster = nullptr;
    engine::GameObject* obj_monster_hp = nullptr;    // bar
    engine::GameObject* obj_monster_time = nullptr;  // the boss-time bar
    engine::GameObject* txt_monster_time = nullptr;
    std::vector<std::string> spr_monster;  // one picture per step: its length is the last step
    engine::GameObject* obj_monster_grp_dun1 = nullptr;
    engine::GameObject* obj_monster_dun1 = nullptr;
    engine::GameObject* obj_monster_hp_dun1 = nullptr;
    std::vector<std::string> spr_monster_dun1;  // kind 1 (tanks), 3 pictures
    std::vector<std::string> spr_monster_dun2;  // kinds 2 and 4, 10 pictures
    std::vector<std::string> spr_monster_dun3;  // kinds 3, 5 and 6, 10 pictures
    engine::GameObject* obj_monster_grp_top = nullptr;
    engine::GameObject* obj_monster_top = nullptr;
    engine::GameObject* obj_monster_hp_top = nullptr;
    std::string spr_monster_top = "monster/top";
    engine::GameObject* obj_monster_grp_week_dun = nullptr;
    engine::GameObject* obj_monster_week_dun = nullptr;
    engine::GameObject* obj_monster_hp_week_dun = nullptr;
    std::vector<std::string> spr_monster_week_dun;  // 15 pictures
    engine::GameObject* obj_monster_grp_world_boss = nullptr;
    engine::GameObject* obj_monster_world_boss = nullptr;
    const data::monster_hp* mon_hp;
    const data::item_table* itemTb;
    float boss_MaxTime = 10;
    float boss_nowtime = 10;
    std::vector<engine::GameObject*> gold_effect_grp;
    std::vector<engine::GameObject*> gold_effect1;
    std::vector<engine::GameObject*> gold_effect2;
    std::vector<engine::GameObject*> gold_effect3;
    int gold_effect_cnt = 0;
    engine::GameObject* bt_boss = nullptr;
    engine::GameObject* bt_boss_exit = nullptr;
    engine::GameObject* bt_boss_effect = nullptr;
    engine::GameObject* canvas_char = nullptr;
    engine::GameObject* tank_die_effect = nullptr;
    engine::GameObject* monster_die_effect = nullptr;
    engine::GameObject* monster_die_effect_dun2 = nullptr;
    engine::GameObject* pvp_usr = nullptr;
    std::vector<engine::BigInt> monsterHP;  // entry step - 1, filled for steps 1,400 to 1,900
    bool setMonHPCalled = false;

    // Builds the target groups, bars, boss buttons, coin slots and effects under `parent` and
    // adds the component.
    static MonsterManager& create(engine::GameObject& parent);

    void start() override;

    void setMonster(bool isboss, int step_idx);
    void getDamage();
    void setMonsterHP();
    int clearChk(int stage, int sub_stage);
    void stageUp();
    void delay2();
    void stopDelay();
    engine::Routine bossTimer();
    void motionBack();
    void motionBack_dun2();
    void motionBack_top_mon();
    void motionBack_world_boss();
    void motionBack_week_dun();
    // Bumps a picture's Y scale and calls `back` by name 0.05 s later.
    void bump(engine::GameObject* pic, float y, const char* back_name, void (MonsterManager::*back)());
    // The death effect of a dungeon target of kinds 2 to 6, with its closer.
    void play_death_effect_dun2();
    engine::Routine show_goldEffect(int idx);
    engine::Routine close_mindieEffect();
    engine::Routine close_mindieEffect2();
    void setPvpUsr();

    // Hit points of the ordinary target or the boss of step s, before the supply reductions.
    engine::BigInt step_hp(int s, bool boss);
    // The ordinary target of step s as it spawns: the "supply8_cnt" cut applied.
    engine::BigInt ordinary_hp(int s);
    // The gold a kill pays: the kill gold chain on `base`, doubled.
    engine::BigInt kill_gold(const engine::BigInt& base) const;

private:
    void spawn_ordinary(bool isboss, int step_idx);
    void die_ordinary();
    void die_in_mode(engine::GameObject* grp, engine::GameObject* bar);
    void ordinary_kill();
    void boss_kill();
    void after_kill(const Kill& kill);
    void bump_back(engine::GameObject* pic, float y);
    void lower_bar(engine::GameObject* bar, const engine::BigInt& p);

    engine::RoutineId die_closer_ = 0;
    engine::RoutineId timer_ = 0;
};

}  // namespace game
