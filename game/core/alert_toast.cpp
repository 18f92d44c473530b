/*
 * Builds six banners and animates them by scale alone. Each public call names its banner, the
 * child path of its text and a hold time, and hands them to pop, which resets the banner, writes
 * the text and starts the opening and folding tweens. The paths are plain child indexes, so the
 * order in which create adds children must match them. The banners run independently and several
 * can be open at once.
 */
#include "game/core/alert_toast.hpp"

#include <initializer_list>
#include <utility>

#include "engine/engine.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

// The object reached from `root` by child indexes, or null.
engine::GameObject* at(engine::GameObject* root, std::initializer_list<std::size_t> path) {
    for (std::size_t i : path) {
        // A missing child ends the walk with null instead of being dereferenced; pop then animates
        // the banner without a text.
        if (!root) return nullptr;
        root = root->child(i);
    }
    return root;
}

engine::GameObject& banner(engine::GameObject& parent, const char* name, float y, float w, float h,
                           const char* sprite) {
    engine::GameObject& b = ui::image(parent, name, sprite, 0, y, w, h);
    b.scale = {1, 0, 1};  // folded until its first message
    return b;
}

engine::GameObject& text(engine::GameObject& parent, const char* name, float w, float h) {
    return ui::text(parent, name, "", 0, w, h);
}

// A frame with its decorations, the text last (fifth).
void framed(engine::GameObject& b, float w, float h, const char* icon) {
    engine::GameObject& frame = b.add_child("frame");
    frame.rect.size = {w, h};
    frame.add_image("toast_frame");
    // The glow behind the icon at the left end, the lines along the top and bottom edges, the
    // text right of the icon.
    engine::GameObject& glow = frame.add_child("glow");
    // Positions count from the frame's centre. With w = 660 the glow sits at -330 + 50 = -280, and
    // the icon below uses the same x.
    glow.rect.position = {-w / 2 + 50, 0, 0};
    glow.rect.size = {84, 84};
    glow.add_image("toast_glow").color = engine::Color{1, 1, 1, 0.35f};
    for (auto [name, y] : {std::pair{"line_top", h / 2 - 2}, std::pair{"line_bottom", -h / 2 + 2}}) {
        engine::GameObject& line = frame.add_child(name);
        line.rect.position = {0, y, 0};
        line.rect.size = {w - 40, 2};
        line.add_image("toast_line").color = engine::Color{1, 1, 1, 0.5f};
    }
    // Added after the glow and the two lines, which makes it child 3 and leaves index 4 for the
    // text; another decoration before the text would break the path {0, 4}.
    engine::GameObject& ic = frame.add_child("icon");
    ic.rect.position = {-w / 2 + 50, 0, 0};
    ic.rect.size = {56, 56};
    ic.add_image(icon);
    // With w = 660 the text is 520 wide and centred at 40, so it spans -220 to 300 and clears the
    // icon, whose right edge is at -252.
    text(frame, "txt", w - 140, h - 20).rect.position = {40, 0, 0};
}

}  // namespace

alert_toast& alert_toast::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "alert_toast");

    engine::GameObject& toast1 = banner(obj, "img_toast1", -180, 640, 110, "toast_bg");
    text(toast1, "txt", 600, 90);

    engine::GameObject& guide = banner(obj, "img_guide", 330, 680, 140, "toast_guide_bg");
    framed(guide, 660, 120, "icon_guide");

    engine::GameObject& stage = banner(obj, "img_stage", 180, 720, 150, "toast_stage_bg");
    // The ribbon runs behind the whole text.
    engine::GameObject& ribbon = stage.add_child("ribbon");
    ribbon.rect.size = {680, 104};
    ribbon.add_image("toast_stage_ribbon");
    // The ribbon is child 0 and the text child 1, as stage_msg expects.
    text(stage, "txt", 660, 100).text()->font_size = 40;

    engine::GameObject& system = banner(obj, "img_system", 0, 640, 120, "toast_system_bg");
    framed(system, 620, 100, "icon_lock");

    engine::GameObject& toast2 = banner(obj, "img_toast2", -40, 640, 110, "toast_bg");
    text(toast2, "txt", 600, 90);

    engine::GameObject& toast3 = banner(obj, "img_toast3", 60, 600, 90, "toast_bg");
    engine::GameObject& boss_icon = toast3.add_child("icon");
    boss_icon.rect.position = {-600 / 2 + 45, 0, 0};
    boss_icon.rect.size = {64, 64};
    boss_icon.add_image("icon_boss");
    // Child 1, after the boss icon; alarm_msg3 looks for it there.
    text(toast3, "txt", 500, 70).rect.position = {40, 0, 0};

    alert_toast& a = obj.add_component<alert_toast>();
    a.img_toast1 = &toast1;
    a.img_guide = &guide;
    a.img_stage = &stage;
    a.img_system = &system;
    a.img_toast2 = &toast2;
    a.img_toast3 = &toast3;
    return a;
}

void alert_toast::pop(engine::GameObject* banner, engine::GameObject* txt, const std::string& msg,
                      double hold) {
    // Dropped, not queued, while the low-power screen is up.
    if (store::low_power()) return;
    if (!banner) return;
    auto& tweens = engine::app().tweens;
    banner->scale = {1, 0, banner->scale.z};
    // Ends the tweens of an earlier message. Without this its delayed fold would close the banner
    // in the middle of the new one.
    tweens.kill_all(*banner);
    if (txt) {
        // The text starts at double size and shrinks to normal in 0.4 s, while the banner itself
        // opens in 0.2 s.
        txt->scale = {2, 2, txt->scale.z};
        tweens.kill_all(*txt);
        txt->add_text().text = msg;
    }
    tweens.to(*banner, engine::TweenProp::ScaleY, 1.0f, 0.2);
    if (txt) tweens.to(*txt, engine::TweenProp::Scale, engine::Vec3{1, 1, txt->scale.z}, 0.4);
    engine::TweenOpts fold;  // the default easing, after the hold
    // The delay is set now, together with the opening, so the hold includes the opening time: with
    // 1.5 the banner is open from 0.2 s and folded at about 1.7 s. A hold below 0.2 would make
    // both tweens work on ScaleY at once.
    fold.delay = hold;
    tweens.to(*banner, engine::TweenProp::ScaleY, 0.0f, 0.2, std::move(fold));
}

void alert_toast::alarm_msg(const std::string& msg) { pop(img_toast1, at(img_toast1, {0}), msg, kHoldMsg); }
void alert_toast::alarm_guide(const std::string& msg) {
    pop(img_guide, at(img_guide, {0, 4}), msg, kHoldGuide);
}
void alert_toast::stage_msg(const std::string& msg) { pop(img_stage, at(img_stage, {1}), msg, kHoldStage); }
void alert_toast::alarm_system(const std::string& msg) {
    pop(img_system, at(img_system, {0, 4}), msg, kHoldSystem);
}
void alert_toast::alarm_msg2(const std::string& msg) { pop(img_toast2, at(img_toast2, {0}), msg, kHoldMsg2); }
void alert_toast::alarm_msg3(const std::string& msg) { pop(img_toast3, at(img_toast3, {1}), msg, kHoldMsg3); }

}  // namespace game
