/*
 * Builds a prompt of three images and a text and makes it blink until the player touches the
 * screen. Creation only lays the parts out in their shown colours; the scene start moves the
 * prompt and launches the endless blink routine. That routine polls the touch flag in initData and
 * ends itself, while stop_blink ends it from outside through the stored routine id.
 */
#include "game/core/touchToStart.hpp"

#include "engine/engine.hpp"
#include "game/core/LoadingSceneManager.hpp"
#include "game/core/initData.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// Both constants carry alpha 0; the code that uses them sets the shown alpha, 1 for the light and
// 71/255 (about 0.28) for the dark.
constexpr engine::Color kLight = engine::Color::rgba8(220, 221, 187, 0);
constexpr engine::Color kDark = engine::Color::rgba8(63, 55, 55, 0);

// Without an initData instance this reads as not touched, so the blink goes on.
bool touched() {
    auto* init = initData::Instance();
    return init && init->isTouch;
}

engine::GameObject& image(engine::GameObject& parent, const char* name, const char* sprite, float x, float w,
                          engine::Color color) {
    engine::GameObject& o = ui::image(parent, name, sprite, x, 0, w, 100);
    o.image()->color = color;
    return o;
}

}  // namespace

touchToStart& touchToStart::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "touchToStart");
    engine::Color light = kLight, dark = kDark;
    light.a = 1;
    dark.a = 71 / 255.0f;
    engine::GameObject& back = image(obj, "img3", "touch_bg", 0, 600, dark);
    engine::GameObject& left = image(obj, "img1", "touch_deco_left", -250, 60, light);
    engine::GameObject& right = image(obj, "img2", "touch_deco_right", 250, 60, light);
    engine::GameObject& text = ui::text(obj, "txt", "화면을 터치해 주세요", 0, 420, 80, 34);

    touchToStart& t = obj.add_component<touchToStart>();
    t.img1 = &left;
    t.img2 = &right;
    t.img3 = &back;
    t.txt = &text;
    return t;
}

// Without a loading manager or its touchIcon the prompt stays under the parent it was created in.
void touchToStart::start() {
    if (auto* loading = LoadingSceneManager::Instance(); loading && loading->touchIcon)
        object().set_parent(*loading->touchIcon);
    blink = start_routine("start_", start_());
}

// Clearing the id makes a second call do nothing.
void touchToStart::stop_blink() {
    if (blink) stop_routine(blink);
    blink = 0;
}

// The touch is checked once a cycle, before the fade-out, so with the default times it is noticed
// up to 2 x 0.55 = 1.1 s late and the prompt ends faded in. A tween of 0.75 s overlaps the next
// phase by 0.2 s.
engine::Routine touchToStart::start_() {
    auto& tw = engine::app().tweens;
    engine::Color light = kLight, dark = kDark, white{1, 1, 1, 0};
    // Each phase starts while the last one's tween still runs; the newer tween takes over.
    for (;;) {
        if (touched()) co_return;
        light.a = dark.a = white.a = 0;
        if (img1) tw.to(*img1, engine::TweenProp::ImageColor, light, time);
        if (img2) tw.to(*img2, engine::TweenProp::ImageColor, light, time);
        if (img3) tw.to(*img3, engine::TweenProp::ImageColor, dark, time);
        if (txt) tw.to(*txt, engine::TweenProp::TextColor, white, time);
        co_await engine::wait(delayTime);
        light.a = white.a = 1;
        dark.a = 71 / 255.0f;
        if (img1) tw.to(*img1, engine::TweenProp::ImageColor, light, time);
        if (img2) tw.to(*img2, engine::TweenProp::ImageColor, light, time);
        if (img3) tw.to(*img3, engine::TweenProp::ImageColor, dark, time);
        if (txt) tw.to(*txt, engine::TweenProp::TextColor, white, time);
        co_await engine::wait(delayTime);
    }
}

}  // namespace game
