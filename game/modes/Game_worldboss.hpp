#pragma once
// The world boss: a 7 s fight against a boss without hit points, scored by the total damage,
// which the server ranks among all players. Three tries a day are free, each further one costs
// 100 rubies; the server counts them and decides every entry. The window shows the damage
// ranking (the top 50 and the player's own line, reloaded 61 s after a load while it is open)
// and the reward page. The battle screen is borrowed through a fade; the battle adds every hit to
// `td` while the flag is set.
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"
#include "game/modes/mode_run.hpp"

namespace game {

class MonsterManager;

class Game_worldboss : public engine::Component, public engine::Single<Game_worldboss>, public ModeRun {
public:
    static constexpr int kRankRows = 50;

    Game_worldboss();

    // Builds the window, its confirmations, the fight display on the battle field, the result
    // window and the fade overlay.
    static Game_worldboss& create(engine::GameObject& parent, engine::GameObject& field);

    engine::GameObject* winodw = nullptr;
    std::vector<engine::GameObject*> txt_rank, txt_nickname, txt_score;
    engine::GameObject* txt_myRank = nullptr;
    engine::GameObject* txt_myScore = nullptr;
    float currentCoolTime = 0;
    float saveTimeTrem = 60;
    bool chk_rankRoad = true;
    engine::GameObject* win_rank = nullptr;
    engine::GameObject* win_rwd = nullptr;
    engine::GameObject* txt_refresh = nullptr;
    engine::GameObject* txt_try_count = nullptr;
    bool isGameover = true;  // no fight runs
    engine::GameObject* non_free_img = nullptr;
    engine::GameObject* win_msg_entry_free = nullptr;
    engine::GameObject* win_msg_entry_ruby = nullptr;
    engine::ObjectHandle win_guide;  // the guide panel of the main screen
    engine::GameObject* gpr_world_boss = nullptr;
    engine::GameObject* win_world_boss_exit = nullptr;
    engine::GameObject* txt_damage = nullptr;  // the running total's on-screen number
    engine::GameObject* win_world_boss_result = nullptr;
    engine::BigInt td;  // total damage of the current fight
    engine::GameObject* result_myRank = nullptr;
    engine::GameObject* result_myDeal = nullptr;
    engine::GameObject* boss_effect = nullptr;

    void start() override;

    // Buttons.
    void openWin();
    void closeWin();
    void tab_rank();
    void tab_rwd();
    void entry_world_boss();
    void win_msgFree_open();
    void win_msgRuby_open();
    void win_msgFree_close();
    void win_msgRuby_close();
    void win_msgFree_entry();
    void win_msgRuby_entry();
    void win_exitWolrdBoss();
    void noExitWolrdBoss();
    void okExitWolrdBoss();

    void setInit();
    void chgWorldStage() { enter_swap(); }

    // The run pattern's hooks: a fight starts from its own entry, and its time-out opens the
    // result window and sends the score.
    void startDungeon() override { entry_world_boss(); }
    void open_win_dun_rst(bool rst) override;

private:
    engine::Routine get_count();
    engine::Routine entry(int paid);
    engine::Routine result();
    engine::Routine load_rank();
    engine::Routine cool_down();

    void try_count_text();
    void start_fight();
    void set_backdrop() override;
    void hide_target() override;
    void enter_swap() override;
    void leave_swap() override;
    void spawn_target(MonsterManager& mm);
    void take_hit(MonsterManager& mm, const engine::BigInt& power);

    engine::RoutineId cool_ = 0;
    Subscription battle_;
};

}  // namespace game
