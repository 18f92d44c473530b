#pragma once
// Turns SDL events into the engine's input: the left mouse button (touches arrive as mouse
// events too) becomes pointer down, drag and up in canvas units, so button presses and drag
// boards work as they do on the phone; Escape and the Android back key are the back key;
// typed and composed text (Hangul through the input method), Backspace, Enter and paste go to
// the focused input field.
#include <functional>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/sdl/painter.hpp"

union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::sdl {

class InputBridge {
public:
    explicit InputBridge(Engine& eng) : eng_(eng) {}

    // The output's viewport, and the window's size in the units of mouse events (smaller than
    // the output on high-density screens).
    void set_mapping(const Viewport& vp, int window_w, int window_h);
    Vec2 to_canvas(int x, int y) const;

    // Handles one event; false when it meant nothing here.
    bool handle(const SDL_Event& e);
    bool quit_requested() const { return quit_; }

    // The focused input field that is visible (the last drawn when several are), or null.
    GameObject* focused_field() const;
    // What the input method is composing, not yet part of the field's text.
    const std::string& composition() const { return composition_; }
    void clear_composition() { composition_.clear(); }
    // Unfocuses the field and calls its on_end_edit with the text.
    void end_edit(GameObject& field);
    // Adds typed text to the focused field within its character limit; control characters are
    // dropped (a single-line field).
    void type_text(GameObject& field, const std::string& text);

    // Where a paste comes from; the desktop clipboard when the video system runs.
    std::function<std::string()> clipboard_text;

private:
    Engine& eng_;
    Viewport vp_;
    float sx_ = 1, sy_ = 1;  // output pixels per mouse unit
    bool held_ = false;
    Vec2 last_{};
    bool quit_ = false;
    std::string composition_;
};

}  // namespace engine::sdl
