/*
 * Offers the next step package through a blinking icon and a pop-up, both driven by the stored
 * package_step. That number counts the steps bought and is also the row of the next one: 0 shows
 * row 0, and maxPackStep or more ends the offer. start decides between blinking and ending, and
 * openPackage reads the step again through setInit, so a purchase made since then is picked up.
 * The icon sits on the battle field and the pop-up under this component's own object, so ending
 * the offer hides each separately.
 */
#include "game/shop/game_package.hpp"

#include "common/data/cell.hpp"
#include "engine/engine.hpp"
#include "engine/task.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {
constexpr double kBlink = 0.1;
constexpr const char* kCloseRoutine = "close_effect";

// Lets the effect run on for one second after the pop-up closes. It is held by handle, not by raw
// pointer, across the wait.
engine::Routine close_effect(engine::ObjectHandle effect) {
    co_await engine::wait(1.0);
    ui::stop_effect(effect);
}

// A table figure as the pop-up writes it: plain decimal, fraction digits only when it has them.
std::string plain(double v) { return numToStr::general(v); }
}  // namespace

game_package& game_package::create(engine::GameObject& parent, engine::GameObject& field) {
    engine::GameObject& root = parent.add_child("game_package");
    game_package& gp = root.add_component<game_package>();

    engine::GameObject& icon =
        ui::image_button(field, "img_pack", gp.spr_pack[0], 300, 45, [&gp] { gp.openPackage(); }, 96, 96);
    gp.img_pack = &icon;
    gp.txt_pack = &ui::label(icon, "txt_pack", 0, -62, 170, 30, 20, engine::Text::Align::Center);
    gp.package_effect1 = &ui::place(icon, "package_effect1", 0, 0, 110, 110);

    engine::GameObject& win = ui::window(root, "win_package", 600, 620, ui::Back::popup);
    gp.win_package = &win;
    engine::GameObject& panel = ui::panel_of(win);
    gp.package_effect2 = &ui::place(panel, "package_effect2", 0, 200, 560, 200);
    gp.txt_title = &ui::text(panel, "txt_title", "", 240, 540, 60, 36);
    gp.txt_effect = &ui::text(panel, "txt_effect", "", 120, 540, 100, 30);
    gp.txt_ruby = &ui::text(panel, "txt_ruby", "", 30, 540, 50, 30);
    gp.txt_mile = &ui::text(panel, "txt_mile", "", -30, 540, 50, 30);
    gp.txt_ability = &ui::text(panel, "txt_ability", "", -90, 540, 50, 30);
    gp.txt_price = &ui::text(panel, "txt_price", "", -160, 540, 50, 34);
    ui::button(panel, "bt_close", "닫기", 0, -245, [&gp] { gp.closePackage(); }, 220, 76);
    return gp;
}

void game_package::start() {
    // If the step is below the limit but has no row, the icon still blinks and its label keeps the
    // text it had.
    const int step = store::get(keys::package_step);
    if (step < maxPackStep) {
        ui::show(package_effect1, true);
        ui::play_effect(package_effect1);
        if (const auto* r = row(step)) ui::set_text(txt_pack, r->icon_name);
        start_blinking();
    } else {
        end_offer();
    }
}

const data::row::exl_package* game_package::row(int r) const {
    // The negative test must come before the cast, which would turn -1 into a huge index. Callers
    // have to check for null.
    if (!exl_pack || r < 0 || static_cast<std::size_t>(r) >= exl_pack->row_count(0)) return nullptr;
    return &exl_pack->sheets[0].list[static_cast<std::size_t>(r)];
}

void game_package::start_blinking() {
    blinking_ = true;
    next_blink_ = engine::app().now() + kBlink;
}

void game_package::update() {
    if (!blinking_) return;
    const double now = engine::app().now();
    // The small tolerance lets a frame that lands on the due time count despite rounding. With a
    // flip due at 5.00, a frame at 5.03 sets the next to 5.10, keeping the rhythm; a frame at 7.00
    // is 2 s late and sets 7.10, so missed flips are not replayed.
    if (now + 1e-9 < next_blink_) return;
    nowSpr = nowSpr == 1 ? 0 : 1;
    ui::set_sprite(img_pack, spr_pack[static_cast<std::size_t>(nowSpr)]);
    // Every 0.1 s of the scene clock; after frames nobody looked at, from now on.
    next_blink_ = now - next_blink_ < kBlink ? next_blink_ + kBlink : now + kBlink;
}

void game_package::openPackage() {
    // A refusal from modeCheck leaves the pop-up closed; without an instance the pop-up opens
    // unchecked.
    if (auto* m = mode_check::Instance(); m && !m->modeCheck()) return;
    // Cancels the delayed stop of an earlier close. Closed at 10.0 and reopened at 10.4, the
    // pop-up would otherwise lose its effect at 11.0.
    stop_routine(kCloseRoutine);
    ui::stop_effect(package_effect2);
    ui::play_effect(package_effect2);
    ui::show(win_package, true);
    setInit(store::get(keys::package_step));
}

void game_package::closePackage() {
    restart_close_effect();
    ui::show(win_package, false);
}

void game_package::restart_close_effect() {
    // Stopping first keeps a single delayed stop pending, so the full second counts from the
    // latest close.
    stop_routine(kCloseRoutine);
    start_routine(kCloseRoutine, close_effect(engine::ObjectHandle(package_effect2)));
}

void game_package::setInit(int step) {
    // Reached when the last step has been bought since start ran; the pop-up that openPackage has
    // just shown is hidden again by end_offer.
    if (step >= maxPackStep) {
        end_offer();
        return;
    }
    const auto* r = row(step);
    if (!r) return;  // a negative count, or a table shorter than its steps
    ui::set_text(txt_pack, r->icon_name);
    ui::set_text(txt_title, r->title_name);
    ui::set_text(txt_effect, "최종 공격력 +" + numToStr::format(data::to_big(r->effect_atk)) + "%\n최종 골드 획득량 +" +
                                 numToStr::format(data::to_big(r->effect_gold)) + "%");
    ui::set_text(txt_ruby, plain(r->service_ruby) + " 루비");
    ui::set_text(txt_mile, plain(r->service_mile) + " 마일");
    ui::set_text(txt_ability, plain(r->ability) + " 어빌리티");
    ui::set_text(txt_price, plain(r->price) + "원");
}

void game_package::end_offer() {
    ui::stop_effect(package_effect1);
    ui::show(package_effect1, false);
    ui::show(win_package, false);
    ui::show(img_pack, false);
    blinking_ = false;
    restart_close_effect();
}

// Pauses the blinking and the icon's effect but leaves the icon itself visible and usable, unlike
// end_offer. repeatStart undoes it.
void game_package::repeatStop() {
    blinking_ = false;
    ui::stop_effect(package_effect1);
    ui::show(package_effect1, false);
}

void game_package::repeatStart() {
    // One toggle at a time: a second start without a stop restarts it rather than adding another
    // that would flip the frame twice per tick.
    start_blinking();
    ui::show(package_effect1, true);
    ui::play_effect(package_effect1);
}

}  // namespace game
