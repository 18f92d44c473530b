/*
 * Shows short messages in two bars and fades each one out again. A show call paints its bar in
 * full colours with the new text, then starts a routine unless that bar already has one running.
 * The routine waits, tweens the colours away, hides the bar and clears its flag. Each bar has its
 * own flag, so the two run independently.
 */
#include "game/core/toastMessage.hpp"

#include "engine/engine.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

constexpr engine::Color kBackdrop = engine::Color::rgba8(0, 0, 0, 175);
constexpr engine::Color kText{1, 1, 1, 1};
constexpr engine::Color kGone{0, 0, 0, 0};

// The bars are 90 high and stand 100 apart (-360 and -460), so both can show at once without
// overlapping.
engine::GameObject& toast(engine::GameObject& parent, const char* img, const char* txt, float y) {
    engine::GameObject& bg = ui::image(parent, img, "toast_round", 0, y, 600, 90);
    bg.image()->color = kBackdrop;
    ui::text(bg, txt, "", 0, 560, 70);
    bg.set_active(false);
    return bg;
}

}  // namespace

toastMessage& toastMessage::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "toastMessage");
    engine::GameObject& t1 = toast(obj, "img_toast1", "txt_toast1", -360);
    engine::GameObject& t2 = toast(obj, "img_toast2", "txt_toast2", -460);
    toastMessage& m = obj.add_component<toastMessage>();
    m.img_toast1 = &t1;
    m.txt_toast1 = t1.find_child("txt_toast1");
    m.img_toast2 = &t2;
    m.txt_toast2 = t2.find_child("txt_toast2");
    return m;
}

// The last fade left both colours at alpha 0, so they are set anew; without that a second toast
// would stay invisible.
void toastMessage::paint(engine::GameObject* img, engine::GameObject* txt, const std::string& str) {
    if (img) {
        img->set_active(true);
        img->add_image().color = kBackdrop;
    }
    if (txt) {
        engine::Text& t = txt->add_text();
        t.color = kText;
        t.text = str;
    }
}

// The handles are resolved after the first wait, as the objects may be gone by then. The flag
// belongs to the component and is cleared last, so a call during the fade starts no second
// routine.
engine::Routine toastMessage::fade(engine::ObjectHandle img, engine::ObjectHandle txt, bool& showing) {
    co_await engine::wait(0.5);
    auto& tweens = engine::app().tweens;
    if (auto* i = img.get()) tweens.to(*i, engine::TweenProp::ImageColor, kGone, 2.0);
    if (auto* t = txt.get()) tweens.to(*t, engine::TweenProp::TextColor, kGone, 2.0);
    co_await engine::wait(2.0);
    ui::show(img, false);
    showing = false;
}

void toastMessage::showToast1(const std::string& str) {
    paint(img_toast1, txt_toast1, str);
    // A running toast keeps its timing and only takes the new text.
    if (isShowing1) return;
    isShowing1 = true;
    start_routine("show1", show1());
}

void toastMessage::showToast2(const std::string& str) {
    paint(img_toast2, txt_toast2, str);
    if (isShowing2) return;
    isShowing2 = true;
    start_routine("show2", show2());
}

engine::Routine toastMessage::show1() { co_await fade(img_toast1, txt_toast1, isShowing1); }
engine::Routine toastMessage::show2() { co_await fade(img_toast2, txt_toast2, isShowing2); }

}  // namespace game
