#pragma once
// The weekday dungeon: one dungeon a day, named by the server's weekday, entered with the free
// tickets the server counts. A run is 20 targets in 60 s on the battle screen (the run pattern of
// ModeRun); a clear uses one free ticket and pays what the server draws: rubies, or one piece of
// the day's reward collection, which the damage model turns into attack. With auto on, the next
// attempt starts by itself 5 s after a clear.
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/component.hpp"
#include "engine/task.hpp"
#include "game/core/events.hpp"
#include "game/modes/mode_run.hpp"

namespace game {

class MonsterManager;

class Game_week_dungeon : public engine::Component, public engine::Single<Game_week_dungeon>, public ModeRun {
public:
    static constexpr int kTargets = 20;
    static constexpr int kRunSeconds = 60;
    static constexpr int kRestartSeconds = 5;
    static constexpr int kOpenStep = 450;  // open once "step" is past stage 9-50

    explicit Game_week_dungeon(const data::hoonjang* collect = &data::tables().hoonjang);

    // Builds the component with its run panel over the battle field `field`, its result window
    // and exit question under `canvas`, and its fade overlay over both.
    static Game_week_dungeon& create(engine::GameObject& canvas, engine::GameObject* field);

    const data::hoonjang* exl_collect;              // sheet 1: the reward pieces, row i = piece index i
    std::vector<std::string> spr_week_dungeon_rwd;  // one icon per piece index
    std::vector<std::string> spr_ruby = {"icon_ruby"};
    int monster_max_count = kTargets;
    int monster_now_count = kTargets;  // targets left in the current run

    engine::GameObject *txt_nowStage = nullptr, *win_txt_dun_contents = nullptr, *win_top_exit = nullptr;
    engine::GameObject *gpr_world_boss = nullptr, *grp_top = nullptr;  // the run group (one object)
    engine::ObjectHandle winodw1, winodw2;                             // the menu windows a run starts from
    engine::GameObject *txt_result_game = nullptr, *img_result_game = nullptr, *txt_result_rwd = nullptr,
                       *txt_result_rwd_name = nullptr, *txt_now_free_ticket = nullptr;

    void startDungeon() override;
    // The battle's per-kill hook: the counter text, and the clear at 0.
    void isWeekClear();
    void open_win_dun_rst(bool rst) override;
    void bt_dun_auto();
    void win_exitWeekDungeon();
    void noExitTop();
    void okExitTop();

    bool entry_pending() const { return entry_pending_; }
    bool result_pending() const { return result_pending_; }

private:
    void set_backdrop() override;
    void hide_target() override;
    void enter_swap() override;
    void leave_swap() override;
    void restart_timer_done() override;

    engine::Routine week_dun_chk();
    engine::Routine week_dungeon_result();
    void enter_run(int tickets, int day);
    void use_ticket();
    std::string today() const;

    void spawn_target(MonsterManager& mm);
    static void bump_target(MonsterManager& mm);
    void count_kill();

    bool entry_pending_ = false;
    bool result_pending_ = false;
    bool restart_after_result_ = false;  // the restart timer ended while the result was out
    Subscription battle_;
};

}  // namespace game
