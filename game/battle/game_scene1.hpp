#pragma once
// The battle scene of "MainScene": the main loop of the game. The soldier fires one bullet every
// `speed` seconds of spec_manager from a pool of 100; 0.18 s after each shot a fresh hit is rolled
// and handed to MonsterManager. Around the loop: the scene start, the pools of bullets, hit marks
// and damage numbers, the walk between two targets, stage moves, the boss start, intro and stop,
// the boss countdown, the duel's second fire loop, and the flags through which every side mode
// borrows this one battle screen.
//
// The mode contract. A side mode, once the server has accepted its entry: stopDelay of
// MonsterManager, isGameover := true, MonsterManager::isalive := false and its monster group
// hidden; then its own flag; while the screen is dark its backdrop (background), actfalse of
// mode_check, the boss button's fill 0 and canUseSkill true (cooltime); after the fade playStart,
// which spawns the mode's target, and from then on every hit and kill goes to the mode. Leaving:
// setRecentStage of stage_chk while the flag is still set, then the flag := false, setTitle,
// acttrue; after the fade back useSkill_ of cooltime, then playStart. At most one flag is set.
#include <array>
#include <string>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "common/data/loader.hpp"

namespace game {

class game_scene1 : public engine::Component, public engine::Single<game_scene1> {
public:
    explicit game_scene1(const data::stage_info* stage_in = &data::tables().stage_info);

    static constexpr int kBullets = 100;
    static constexpr int kDamageTexts = 30;

    // No target may be shot: the walk after a kill, the boss intro, a stage change, a mode switch.
    bool isGameover = false;
    // From a boss start until the boss fight ends.
    bool isBosstime = false;
    std::vector<engine::GameObject*> bullet;        // the player's pool; entry 0 marks the muzzle
    std::vector<engine::GameObject*> bullet_enemy;  // the duel opponent's pool
    engine::ObjectHandle monster;                   // MonsterManager's; turned back to rotation 0 by a shot
    std::vector<engine::GameObject*> ani;           // muzzle effects, one per shot in turn
    std::string spr_bllet = "battle/bullet";
    std::string spr_bllet_trace = "battle/bullet_trace";
    std::vector<std::string> spr_bllet_smoke;  // frames 0, 1, 7 and 8 are shown
    engine::Vec3 location;                     // the player's muzzle
    engine::Vec3 location_enemy;               // the opponent's muzzle
    float ranX = 0, ranY = 0;
    int cnt = 0;
    float ranX_enemy = 0, ranY_enemy = 0;
    int cnt_enemy = 0;
    const data::stage_info* stage_in;
    int gun_effect_idx = 0;  // shared by both fire loops
    int boss_coolTime = 30;  // seconds before a boss may be started
    engine::ObjectHandle txt_boss_coolTime;  // on MonsterManager's boss button once the scene starts
    engine::GameObject* txt_boss_count = nullptr;  // the stage banner of a stage change
    engine::GameObject* txt_title_stage = nullptr;
    engine::GameObject* txt_title_name = nullptr;
    bool stageChageChk = true;  // a stage move is allowed
    std::vector<engine::GameObject*> txt_damage;
    int count_damageTxt = 0;
    int count_damageTxt_enemy = 0;
    std::vector<engine::GameObject*> txt_damage_me_atk;
    engine::RoutineId shot_routine = 0;
    engine::RoutineId shot_enemy_routine = 0;
    engine::GameObject* dash_line = nullptr;
    std::vector<engine::GameObject*> array_dash_line;
    engine::GameObject* char_walk = nullptr;
    engine::GameObject* char_shot = nullptr;
    engine::GameObject* adButton1 = nullptr;
    engine::GameObject* adButton2 = nullptr;
    engine::GameObject* adButton3 = nullptr;
    bool isMotion = true;
    bool isMotion_enemy = true;
    bool isDungeon = false;
    bool isWorldboss = false;
    bool isPvP = false;
    bool isTop = false;
    bool isWeekDungeon = false;
    // A side mode (dungeon, world boss, duel, tower, weekday dungeon) is running.
    bool side_mode() const { return isDungeon || isWorldboss || isPvP || isTop || isWeekDungeon; }
    engine::GameObject* boss_effect = nullptr;
    engine::GameObject* boss_effect_title = nullptr;
    engine::GameObject* boss_effect_bg = nullptr;
    // The boss button and its switches, MonsterManager's and auto_mode's.
    std::array<engine::ObjectHandle, 7> grp_bossbt{};

    // Builds the battle scene's own objects under `parent` (pools, figures, texts, the boss intro,
    // the ad-buff buttons) and adds the component. The parts of MonsterManager and auto_mode that it
    // uses (the monster, the boss button and the switches) are linked at the scene start, whatever
    // the order the scene builds them in.
    static game_scene1& create(engine::GameObject& parent);

    // The scene start.
    void start() override;

    // Puts the next target on the field.
    void playStart();
    // Step index of the next target: "now_boss_stg" while boss repeat is on, else "stage"/"substage".
    int refreshStagestep();
    void setTitle();
    // The battle to the frontier step, with its title.
    void setMaxStage();
    void moveStage(int _stage, int _substage);
    void reStart();
    void setADbuff();
    void startPvp();
    // The end of the walking picture, once a target is fightable again.
    void move_motion_dash_reverse_call();

    // The boss fight.
    void playBossStart();
    void stopBoss();
    void bossBtOn();
    void bossBtOff();

    // Timed routines.
    engine::Routine shot();
    engine::Routine goal(engine::ObjectHandle b, float x, float y);
    engine::Routine destroyBullet(engine::ObjectHandle b);
    engine::Routine damageMotion(engine::ObjectHandle t, bool critical, int step);
    engine::Routine shot_motion();
    engine::Routine move_motion();
    engine::Routine stage_change();
    engine::Routine shot_enemy();
    engine::Routine me_atk_goal(engine::ObjectHandle b, float x, float y);
    engine::Routine shot_motion_enemy();
    engine::Routine playBoss();
    engine::Routine bossCoolTime();

    void showDamage(engine::GameObject* t, engine::GameObject* b, bool isCritical, int criticalStep);
    void showDamage_me_atk(engine::GameObject* t, engine::GameObject* b, bool isCritical, int criticalStep);

private:
    // The parts of other components this one uses, found at the scene start.
    void link_parts();
    void setStart();
    void first_run_items();
    void move_motion_dash();
    void start_boss_countdown();
    // A muzzle effect in turn, shared by both loops.
    void show_muzzle();
    // The text of a hit: "Super Shot!!!" and "Head Shot!!!" above the number.
    static std::string damage_text(const engine::BigInt& power, int step);
};

}  // namespace game
