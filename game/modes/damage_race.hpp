#pragma once
// What the two damage races, the world boss and the duel, share: their run values (a fixed
// length, no targets to count, no restart or auto), and the pieces of their windows.
#include <functional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "game/modes/mode_run.hpp"
#include "game/ui/kit.hpp"

namespace game {

// The run values of a race whose flag is `flag`: its timer's name and "종료까지 남은 시간 MM:SS".
ModeRun::Looks damage_race_looks(bool game_scene1::*flag, std::string run_timer);

// A w-wide text line showing `text`, its font `size`.
engine::GameObject& race_label(engine::GameObject& parent, const char* name, const char* text, float x,
                               float y, float w, int size,
                               engine::Text::Align align = engine::Text::Align::Center);

// A pop-up asking `message`, with `yes_label` and "취소".
engine::GameObject& race_confirmation(engine::GameObject& parent, const char* name, const char* message,
                                      const char* yes_label, std::function<void()> yes,
                                      std::function<void()> no);

// The race's window: its title, close button and the tabs of its ranking and reward pages;
// returns the window, whose panel holds the pages.
engine::GameObject& race_window(engine::GameObject& parent, const char* name, const char* title,
                                std::function<void()> close, const char* rank_tab, std::function<void()> rank,
                                const char* rwd_tab, std::function<void()> rwd);
// A page of the window; a reward page shows `text`.
engine::GameObject& race_page(engine::GameObject& panel, const char* name, const char* text = nullptr);
// The ranking's rows in a scrolling list of `h` centred at `y` on the page, each holding the
// texts rank, nickname and score as children 0, 1, 2.
std::vector<engine::GameObject*> race_rank_rows(engine::GameObject& page, const char* row_name, float y,
                                                float h, int rows);

// The hidden black overlay of a fade, over the whole screen.
engine::GameObject& race_fade_overlay(engine::GameObject& parent);

}  // namespace game
