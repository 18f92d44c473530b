#pragma once
// The dungeon: six kinds of five levels that turn dungeon tickets into medals, enhancement
// materials and bullets. The dungeon window (kinds, levels, their unlock rules and the repaint),
// the run on the battle screen (60 s against 15 targets, the run pattern of ModeRun), the result
// window with its automatic repeat, and the ruby sweep that grants several runs at once. The server
// confirms every entry and decides every reward.
//
// It also holds the stage screen's panels (the stage titles, the stage and boss buttons) that
// every side mode hides while it has the screen.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/task.hpp"
#include "game/core/events.hpp"
#include "game/modes/mode_run.hpp"

namespace game {

class MonsterManager;
class Reply;

class Game_dungeon : public engine::Component, public engine::Single<Game_dungeon>, public ModeRun {
public:
    static constexpr int kKinds = 6;
    static constexpr int kLevels = 5;
    static constexpr int kTargets = 15;
    static constexpr int kRunSeconds = 60;
    static constexpr int kRestartSeconds = 3;
    static constexpr int kEntryTries = 3;  // "DB 선택 실패" is asked again this many times in all

    // One kind's tables, entry L - 1 for level L (filled by setInit).
    struct Kind {
        std::string name, explain, item_kind;
        std::array<std::string, kLevels> str_dun_con;  // the stage to clear, as a label
        std::array<int, kLevels> int_dun_con{};        // ... as a step index
        std::array<std::string, kLevels> str_dun_rwd;  // multiplier labels
        std::array<int, kLevels> int_dun_rwd{};        // multipliers (0 for kinds 3 and 5)
        std::array<std::string, kLevels> str_dun_rwd2;  // second labels (kinds 3 and 5)
        std::array<int, kLevels> int_dun_clear_con{};   // sweep thresholds
        std::array<std::string, kLevels> str_dun_pass_rwd_name;  // sweep reward names
    };

    Game_dungeon();

    // ---- the window (kinds and levels) ----
    int nowTab = 1;     // chosen kind, 1 to 6
    int nowSubTab = 1;  // chosen level, 1 to 5
    std::array<Kind, kKinds> kinds{};

    engine::GameObject* win_gungeon = nullptr;
    std::vector<engine::GameObject*> bt_tab, obj_dunTabLock;  // six tabs; locks of kinds 2 to 6
    std::vector<engine::GameObject*> bt_step, obj_dunLock;    // five levels and their locks
    std::array<std::string, 3> spr_bt = {"tab_dun", "tab_dun_level", "tab_on"};  // normal, level, kind
    engine::GameObject* img_bg_dun = nullptr;
    std::vector<std::string> spr_bg_dun;
    engine::GameObject *txt_title = nullptr, *txt_explain = nullptr, *txt_entrance_con = nullptr,
                       *txt_entrance_cnt = nullptr, *txt_roomNum = nullptr, *txt_ticket = nullptr;
    engine::GameObject *user_grade = nullptr, *txt_nickname = nullptr;
    std::vector<engine::GameObject*> item_list, txt_orderCnt, txt_drop_name, txt_drop_persent;
    std::array<std::vector<std::string>, kKinds> spr_list;  // each kind's five reward icons
    engine::GameObject *img_lock_start = nullptr, *img_lock_pass = nullptr;

    // ---- the stage screen's panels, switched by every mode ----
    engine::ObjectHandle win_txt_title1, win_txt_title2, win_txt_title3, win_stage, win_boss, win_boss_avoid;

    // ---- the run ----
    bool isGameover = true;  // no run in progress
    int monster_max_count = kTargets, monster_max_count2 = kTargets, monster_max_count3 = kTargets,
        monster_max_count4 = kTargets, monster_max_count5 = kTargets, monster_max_count6 = kTargets;
    int monster_now_count = kTargets, monster_now_count2 = kTargets, monster_now_count3 = kTargets,
        monster_now_count4 = kTargets, monster_now_count5 = kTargets, monster_now_count6 = kTargets;
    engine::GameObject *win_dun_explain = nullptr, *win_txt_dun_time = nullptr, *win_txt_dun_contents = nullptr,
                       *txt_dun_drop_item = nullptr, *win_exit_dungeon = nullptr, *window_exit_dun = nullptr;
    std::vector<engine::GameObject*> item_rst_list, txt_item;
    engine::GameObject *txt_title_rst = nullptr, *txt_grade_rst = nullptr, *txt_ticket_rst = nullptr,
                       *txt_result_msg = nullptr;
    engine::GameObject *obj_auto_box = nullptr, *txt_auto_cnt = nullptr, *inputTx_auto_cnt = nullptr;

    // ---- the sweep ----
    std::array<int, 4> check_amount = {1, 5, 10, 100};
    int int_checkBox = 0;
    int passPrice = 50;
    bool isRunningpass = false;
    engine::GameObject *win_dun_pass = nullptr, *txt_clear_msg = nullptr, *txt_clear_con = nullptr;
    std::vector<engine::GameObject*> img_checkBox;
    std::array<std::string, 2> spr_checkBox = {"check_box", "check_box_on"};
    engine::GameObject *win_dun_pass_rst = nullptr, *txt_dun_pass_rst = nullptr, *txt_dun_pass_cnt_rst = nullptr,
                       *img_pass_rwd = nullptr;
    engine::GameObject *win_dun_pass_fail = nullptr, *txt_dun_pass_fail = nullptr;
    std::vector<std::string> spr_pass_rwd;  // 23 icons (see setInit)

    // Builds the component with its windows under `canvas`, its run panels over the battle field
    // `field`, and the fade overlay over both.
    static Game_dungeon& create(engine::GameObject& canvas, engine::GameObject* field);

    void start() override;

    void setInit();
    // Buttons of the window.
    void openWin();
    void closeWin();
    void tab_dungeon(int idx);
    void subtab_dungeon(int idx);
    void is_ready();
    // Medal sums: "order_num1" to 5, and 6 to 10.
    static int hoonCountChk();
    static int hoon2CountChk();

    // Buttons of the run and its result.
    void startDungeon() override;
    void win_exitDungeon();
    void noExitDungeon();
    void okExitDungeon();
    void bt_dun_auto();
    void dun_auto_set(int chk);
    void countOkBt();
    void countMaxBt();
    void closeAutoCnt();
    void openAutoCnt();
    // The battle's per-kill hook.
    void isDunClear();
    void open_win_dun_rst(bool win) override;

    // Buttons of the sweep.
    void openWinDungeonPass();
    void setDunPassCheckd(int idx);
    void closeWinDungeonPass();
    void okPassDungeon();
    void okWinDungeonPassRst();
    void closeWinDungeonPass_fail();
    void failPassDungeon();

    // The level rule of a kind and level; the refusal toast ("" when open).
    bool level_open(int kind, int level) const;
    std::string level_refusal(int kind, int level) const;
    static std::string medal_toast(int kind);
    // The remaining-target counter of kind k (1 to 6), or null.
    int* now_count(int k);
    int* max_count(int k);
    // The counter text of the chosen kind.
    std::string counter_text() const;
    // The entry request is out (a start is ignored meanwhile).
    bool entry_pending() const { return entry_pending_; }
    bool result_pending() const { return result_pending_; }

private:
    void set_backdrop() override;
    void hide_target() override;
    void enter_swap() override;
    void leave_swap() override;
    void time_out() override;
    void exit_timer_done() override;
    void restart_timer_done() override;

    engine::Routine dungeon_key_chk(int nowSub);
    engine::Routine dungeon_result();
    engine::Routine dungeon_pass_chk(int nowSub, int cnt);
    void enter_run(int tickets);
    // The reward of a result or sweep reply on "ok", checked whole first; false changes nothing.
    bool apply_reward(const Reply& r, int kind, int level, int runs, bool sweep);
    void set_ticket_texts();
    void repaint();
    const Kind* kind_of(int k) const;

    void spawn_target(MonsterManager& mm);
    void bump_target(MonsterManager& mm);
    void count_kill(MonsterManager& mm);

    bool entry_pending_ = false;
    bool result_pending_ = false;
    bool restart_after_result_ = false;  // the restart timer ended while the result was out
    Subscription battle_;
};

}  // namespace game
