#pragma once
// The fade through black that every side mode's transitions take: the overlay shown in
// transparent black and darkened over 2.5 s; 2 s in, `swap` changes the screen under it; it
// lightens again over 2 s and is hidden 1 s into that. The caller goes on once it is hidden.
#include <functional>
#include <string>

#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

engine::Routine fade_through_black(engine::ObjectHandle overlay, std::function<void()> swap);

// The full-screen overlay the fade uses, hidden, under `parent`.
engine::GameObject& make_fade_overlay(engine::GameObject& parent);

// The stage screen's titles, hidden while a mode has the battle screen and shown again after it.
void set_stage_screen(bool shown);

// "MM:SS" of a count of seconds, each at least two digits.
std::string countdown_text(int seconds);

}  // namespace game
