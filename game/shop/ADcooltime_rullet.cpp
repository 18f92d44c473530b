/*
 * Shows how long until the next ticket ad, taking a second off at a time and hiding the text at
 * the end. coolTime has to be set before shown() or setTime(), which copy it into the running
 * count.
 */
#include "game/shop/ADcooltime_rullet.hpp"

#include "engine/engine.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/saveData.hpp"
#include "game/shop/ADcooltime.hpp"
#include "game/ui/kit.hpp"

namespace game {

ADcooltime_rullet& ADcooltime_rullet::create(engine::GameObject& parent, float x, float y) {
    engine::GameObject& obj = ui::place(parent, "ADcooltime_rullet", x, y, 160, 34);
    engine::GameObject& time = ui::full(obj, "txd_time");
    time.add_text("").font_size = 24;
    time.set_active(false);
    ADcooltime_rullet& c = obj.add_component<ADcooltime_rullet>();
    c.txd_time = &time;
    // The press sits on the text itself, which is active only while a countdown runs.
    time.add_button([&c] { c.showAD(); });
    return c;
}

void ADcooltime_rullet::shown() { setTime(); }

void ADcooltime_rullet::setTime() {
    ui::show(txd_time, true);
    currentCoolTime = coolTime;
    ui::set_text(txd_time, ad_countdown_text(currentCoolTime));
    // Two counters at once would take two seconds off per second. With a coolTime of 0 the new one
    // ends at its first test and hides the text again.
    if (counter_) stop_routine(counter_);
    counter_ = start_routine("CoolTimeCounter", CoolTimeCounter());
}

void ADcooltime_rullet::showAD() {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck()) return;
    if (auto* s = saveData::Instance()) s->save_item();
}

engine::Routine ADcooltime_rullet::CoolTimeCounter() {
    while (currentCoolTime > 0) {
        co_await engine::wait(1);
        --currentCoolTime;
        ui::set_text(txd_time, ad_countdown_text(currentCoolTime));
    }
    ui::show(txd_time, false);
    counter_ = 0;
}

}  // namespace game
