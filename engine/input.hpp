#pragma once
// Input: button presses, pointer down / drag / up and the back key.
#include <string_view>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace engine {

class SceneManager;

class Input {
public:
    explicit Input(SceneManager& scenes) : scenes_(scenes) {}

    // Presses the button at `path` (scene, then kept objects). False when it is missing,
    // hidden, not interactable or under a shown full-screen window.
    bool press(std::string_view path);
    bool click(GameObject& obj);
    // Whether a visible full-screen window drawn after `obj` (and not containing it) covers it.
    bool blocked(const GameObject& obj) const;

    void pointer_down(Vec2 p);
    void pointer_drag(Vec2 p);
    // Delivered to the object that got the down, even when it left it or was hidden.
    void pointer_up(Vec2 p);
    // The last drawn visible target (button, pointer handler, field, blocking window) under `p`;
    // the rows of a scroll list count only inside the list.
    GameObject* hit_test(Vec2 p) const;

    // The back key went down: true through the next frame's update only.
    void press_back() { back_pending_ = true; }
    bool back_down() const { return back_down_; }
    bool pointer_pressed() const { return pointer_pressed_; }
    Vec2 pointer_position() const { return pointer_pos_; }

    // An edge waits for the next frame (the clock must not skip it).
    bool pending() const { return back_pending_ || pointer_pending_; }
    // Engine side: the edges of a frame.
    void begin_frame();
    void end_frame();

private:
    bool covered(const GameObject& obj) const;

    SceneManager& scenes_;
    // The last answer of blocked(), good while the object trees stay as they were.
    mutable const GameObject* blocked_obj_ = nullptr;
    mutable std::uint64_t blocked_generation_ = 0;
    mutable bool blocked_ = false;
    ObjectHandle pressed_;
    Vec2 pointer_pos_;
    bool pointer_pending_ = false;
    bool pointer_pressed_ = false;
    bool back_pending_ = false;
    bool back_down_ = false;
};

}  // namespace engine
