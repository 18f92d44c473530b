#pragma once
// The game's UI kit: what every window, screen and overlay is built from, and the null-safe
// touches of scene objects. Sizes and offsets are in the 720 x 1280 canvas; (x, y) is the offset
// of a child's centre from its parent's centre.
//
//   engine::GameObject& win = ui::window(obj, "win_notice", 560, 360, ui::Back::popup);
//   engine::GameObject& panel = ui::panel_of(win);
//   ui::text(panel, "txt_notice", "점검 중입니다.", 40);
//   ui::button(panel, "bt_close", "확인", 0, -120, [&win] { ui::show(&win, false); });
//
// Scrolling lists of rows are ui::List (game/ui/List.hpp), tab bars ui::Tabs (game/ui/Tabs.hpp).
//
// Holding objects: a component may keep plain pointers into its own object's subtree. An object
// of another component, or one that a routine keeps across a wait, is held as an
// engine::ObjectHandle, which reads as null once the object is gone. Every touch here takes
// either, and does nothing on a missing object: scenes may leave a part out, tests add bare
// components.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace game::ui {

using engine::GameObject;

// ---- layout ----

// Stretches `obj` over its parent; returns it.
GameObject& stretch(GameObject& obj);
// A child stretched over the whole parent.
GameObject& full(GameObject& parent, std::string name);
// A child w x h whose centre sits (x, y) from the parent's centre.
GameObject& place(GameObject& parent, std::string name, float x, float y, float w, float h);
// A placed child showing a sprite.
GameObject& image(GameObject& parent, std::string name, std::string sprite, float x, float y, float w,
                  float h);
// A text centred across the parent, its centre `y` above the parent's.
GameObject& text(GameObject& parent, std::string name, std::string txt, float y, float w = 540, float h = 200,
                 int font_size = 28);
// A w x h text box placed like place(): a label of a row or a card, left-aligned unless told.
GameObject& label(GameObject& parent, std::string name, float x, float y, float w, float h, int font_size,
                  engine::Text::Align align = engine::Text::Align::Left);
// A button drawn with `sprite` and no label.
GameObject& image_button(GameObject& parent, std::string name, std::string sprite, float x, float y,
                         std::function<void()> fn, float w = 220, float h = 80);
// A button with its label "txt" covering it, so the label wraps only when the button is too
// narrow for it.
GameObject& button(GameObject& parent, std::string name, std::string label, float x, float y,
                   std::function<void()> fn, float w = 220, float h = 80, std::string sprite = "bt_ok");
// A bar (a slider drawn with `sprite`), full at first.
GameObject& bar(GameObject& parent, std::string name, std::string sprite, float x, float y, float w, float h,
                float value = 1);

// ---- windows ----

// What the back key does to a window: nothing; close it with the inner pop-ups, first; or close
// it with the main windows, once no pop-up was open (and send a marked change).
enum class Back { stays, popup, main };

// The mark the back key looks for (system_manager gathers the marked windows of the scene).
class BackClose : public engine::Component {
public:
    explicit BackClose(Back level) : level(level) {}
    Back level;
};

// A hidden full-screen window that dims and blocks what lies under it, with a w x h panel named
// "panel" in its middle.
GameObject& window(GameObject& parent, std::string name, float w = 600, float h = 480,
                   Back back = Back::stays);
GameObject& panel_of(GameObject& win);
// Marks a window (one not made by window(), say) for the back key.
void closes_on_back(GameObject& win, Back level);
// The mark of `obj`, or Back::stays.
Back back_of(const GameObject& obj);

// ---- touches ----

// An object named by a pointer (may be null) or by a handle (may be gone).
class Ref {
public:
    Ref(GameObject* obj) : obj_(obj) {}                    // NOLINT: implicit on purpose
    Ref(const engine::ObjectHandle& h) : obj_(h.get()) {}  // NOLINT
    GameObject* get() const { return obj_; }

private:
    GameObject* obj_;
};

void show(Ref o, bool on);
// Its own active flag.
bool shown(Ref o);
void set_text(Ref o, std::string_view text);
void set_text_color(Ref o, engine::Color c);
void set_image_color(Ref o, engine::Color c);
void set_sprite(Ref o, std::string_view sprite);
void set_local_position(Ref o, engine::Vec3 p);
void set_scale(Ref o, float s);
// A bar: the slider's value, or an image's fill; held to 0..1.
void set_bar(Ref o, float v);
float bar(Ref o);
// An input field's text (empty without a field), and the text put into it.
std::string input_text(Ref o);
void set_input_text(Ref o, std::string_view text);
// A particle effect: played again from its start, or stopped.
void play_effect(Ref o);
void stop_effect(Ref o);

}  // namespace game::ui
