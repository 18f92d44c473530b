#pragma once
// The scene objects the tower and the weekday dungeon share in shape: the run's panel over the
// battle field, the result window with its three controls, the exit question and the black fade.
// Each mode builds its own copy and links the fields of ModeRun to it.
#include <functional>
#include <string>

#include "engine/object.hpp"
#include "game/modes/mode_run.hpp"

namespace game::mode_screens {

// The run group over the battle field: what is played (the title), the run timer and the target
// counter, and the exit button. Hidden until a run takes the screen.
struct RunPanel {
    engine::GameObject* group = nullptr;
    engine::GameObject* txt_nowStage = nullptr;
    engine::GameObject* txt_time = nullptr;
    engine::GameObject* txt_contents = nullptr;
};
RunPanel run_panel(engine::GameObject& field, const std::string& name, std::function<void()> exit);

// The result window: its title, reward icon and amount, a free line under them (the weekday
// dungeon's tickets), and the exit, auto and next controls linked into `mode`.
struct ResultWindow {
    engine::GameObject* win = nullptr;
    engine::GameObject* txt_result_game = nullptr;
    engine::GameObject* img_result_game = nullptr;
    engine::GameObject* txt_result_rwd_name = nullptr;
    engine::GameObject* txt_result_rwd = nullptr;
    engine::GameObject* txt_line = nullptr;
};
struct ResultActions {
    std::function<void()> exit, toggle_auto, next;
};
ResultWindow result_window(engine::GameObject& root, const std::string& name, ModeRun& mode,
                           ResultActions act);

// The exit question during a run: `msg`, "나가기" and "취소".
engine::GameObject& exit_question(engine::GameObject& root, const std::string& name, const std::string& msg,
                                  std::function<void()> yes, std::function<void()> no);

// The guide-quest panel while a run has the screen: hidden on entering; given back on leaving
// unless the chain is done (the stage screen would otherwise lose its guide for good).
void hide_guide();
void give_guide_back();

// The run panel's part of the entry and leave swaps: the panel takes the guide's place with its
// timer at the full minute, and gives it back.
void take_run_panel(engine::GameObject* group, engine::GameObject* txt_time);
void leave_run_panel(engine::GameObject* group);

// The full-screen overlay the fades darken, hidden.
engine::GameObject& fade_overlay(engine::GameObject& canvas, const std::string& name);

}  // namespace game::mode_screens
