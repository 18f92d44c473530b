#pragma once
// The tower: a ladder of floors, one floor a run of 10 targets in 60 s on the battle screen (the
// run pattern of ModeRun). The server holds the floor counter: every entry asks it for the floor,
// and the result of a clear pays the floor's reward and moves the counter up. With auto on, the
// next floor starts by itself 5 s after a clear, until a run fails or the cap is reached.
#include <array>
#include <string>

#include "common/data/loader.hpp"
#include "engine/component.hpp"
#include "engine/task.hpp"
#include "game/core/events.hpp"
#include "game/modes/mode_run.hpp"

namespace game {

class MonsterManager;

class Game_top : public engine::Component, public engine::Single<Game_top>, public ModeRun {
public:
    static constexpr int kTargets = 10;
    static constexpr int kRunSeconds = 60;
    static constexpr int kRestartSeconds = 5;

    explicit Game_top(const data::Entity_top_data* top = &data::tables().Entity_top_data);

    // Builds the component with its run panel over the battle field `field`, its result window
    // and exit question under `canvas`, and its fade overlay over both.
    static Game_top& create(engine::GameObject& canvas, engine::GameObject* field);

    // Sheet 0, row "top_stage" (the floor being played, counted from 0).
    const data::Entity_top_data* exl_top_data;
    int maxTopStg = 600;  // the floor cap: no entry once "top_stage" has reached it
    int monster_max_count = kTargets;
    int monster_now_count = kTargets;  // targets left in the current run

    engine::ObjectHandle start_lock;  // the lobby's lock over the start control
    engine::GameObject* txt_nowStage = nullptr;
    engine::GameObject* win_txt_dun_contents = nullptr;
    engine::GameObject* win_top_exit = nullptr;
    engine::GameObject *gpr_world_boss = nullptr, *grp_top = nullptr;  // the run group (one object)
    engine::ObjectHandle winodw1, winodw2;                             // the menu windows a run starts from
    engine::GameObject *txt_result_game = nullptr, *img_result_game = nullptr, *txt_result_rwd = nullptr;
    std::array<std::string, 2> spr_result_game = {"icon_ruby", "dungeon/ticket"};

    // The row of the floor being played, or null past the table (read as the cap).
    const data::row::Entity_top_data* floor_row() const;
    // No further floor: the cap reached, or no row for the next one.
    bool at_cap() const;
    std::string cap_toast() const;

    void startDungeon() override;
    void maxChk();
    // The battle's per-kill hook: the counter text, and the clear at 0.
    void isTopClear();
    void open_win_dun_rst(bool rst) override;
    void bt_dun_auto();
    void win_exitTop();
    void noExitTop();
    void okExitTop();

    bool entry_pending() const { return entry_pending_; }

private:
    void set_backdrop() override;
    void hide_target() override;
    void enter_swap() override;
    void leave_swap() override;

    engine::Routine top_stage_chk();
    engine::Routine top_result(std::string rw_kind, int rw_cnt);
    void enter_run(int floors);

    void spawn_target(MonsterManager& mm);
    static void bump_target(MonsterManager& mm);
    void count_kill();

    bool entry_pending_ = false;
    Subscription battle_;
};

}  // namespace game
