/*
 * Plays the short animation of one label and its badge as a single routine. The tweens are only
 * started here and run on their own while the routine sleeps, then the badge is hidden.
 */
#include "game/growth/level_flash.hpp"

#include "game/battle/battle_util.hpp"
#include "game/ui/kit.hpp"

namespace game::growth {

using engine::Color;

engine::Routine level_flash(engine::ObjectHandle label, engine::ObjectHandle badge, engine::ObjectHandle badge_text,
                            Flash kind, bool tint_label) {
    auto& tw = battle::tweens();
    if (auto* l = label.get()) {
        l->scale = {2, 2, 0};
        tw.to(*l, engine::TweenProp::Scale, engine::Vec3{1, 1, 0}, 0.1);
        if (tint_label && l->text()) {
            l->text()->color = Color::rgba8(255, 0, 0, 255);
            tw.to(*l, engine::TweenProp::TextColor, Color::rgba8(255, 255, 0, 255), 0.1);
        }
    }
    struct Look {
        Color image;
        const char* text;
        Color text_color;
    };
    static const Look kLooks[] = {
        {Color::rgba8(237, 238, 109, 198), "LEVEL UP", Color::rgba8(254, 255, 186, 255)},
        {Color::rgba8(0, 44, 255, 128), "MAX", Color::rgba8(0, 58, 255, 255)},
        {Color::rgba8(245, 59, 59, 255), "", Color::rgba8(255, 22, 0, 255)},
    };
    // The enum value is the index, so kLooks must keep the order of Flash: level_up, at_cap,
    // refused.
    const Look& look = kLooks[static_cast<int>(kind)];
    battle::sound(kind == Flash::level_up ? &Sound::PlayButton1 : &Sound::PlayButtonArt2);
    ui::show(badge, true);
    ui::set_image_color(badge, look.image);
    // Started after the image colour is set, because that colour carries its own alpha: a refusal
    // begins at 255 and fades to 80.
    if (auto* b = badge.get()) tw.to(*b, engine::TweenProp::ImageAlpha, 80.0f / 255.0f, 0.15);
    ui::set_text(badge_text, look.text);
    ui::set_text_color(badge_text, look.text_color);
    co_await engine::wait(0.15);
    // Goes through the handle again, since the object may have gone during the wait.
    ui::show(badge, false);
}

}  // namespace game::growth
