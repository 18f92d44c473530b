/*
 * Offers an ad buff and times it once it is granted. create() hangs a cover and a countdown on a
 * battle button whose press goes to showAD(), which asks win_advertise for the offer of buff N.
 * shown() then starts two independent routines over the same coolTime: Cooltime() empties the
 * cover and frees the button, CoolTimeCounter() counts the text down and clears the stored flag. A
 * new grant stops both before starting them again.
 */
#include "game/shop/ADcooltime.hpp"

#include <cstdio>

#include "engine/engine.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/shop/win_advertise.hpp"
#include "game/ui/kit.hpp"

namespace game {

std::string ad_countdown_text(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Minutes are not folded into hours: 3600 gives "60:00".
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

template <int N>
const keys::Key<std::int32_t>& ADcooltime<N>::flag() {
    if constexpr (N == 1) return keys::ad1On;
    if constexpr (N == 2) return keys::ad2On;
    if constexpr (N == 3) return keys::ad3On;
}

template <int N>
ADcooltime<N>& ADcooltime<N>::create(engine::GameObject& button) {
    engine::GameObject& cover = ui::full(button, "skillFilter");
    auto& img = cover.add_image("bt_boss_filter");
    img.color = engine::Color::rgba8(0, 0, 0, 170);
    img.fill = engine::Image::Fill::Radial;
    img.fill_amount = 0;
    engine::GameObject& time = ui::place(button, "txd_time", 0, -44, 96, 26);
    auto& t = time.add_text("");
    t.font_size = 20;
    t.outline_color = engine::Color::rgba8(0, 0, 0, 220);
    time.set_active(false);
    ADcooltime& c = button.add_component<ADcooltime>();
    c.skillFilter = &cover;
    c.txd_time = &time;
    button.add_button([&c] { c.showAD(); });
    return c;
}

template <int N>
void ADcooltime<N>::start() {
    ui::set_bar(skillFilter, 0);
    store::set(flag(), 0);
    store::save();
}

template <int N>
void ADcooltime<N>::showAD() {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck()) return;
    if (auto* s = saveData::Instance()) s->save_item();
    if (canUseSkill) {
        click_sound();
        if (auto* w = win_advertise::Instance()) w->show_popup(N);
    } else {
        refusal_sound();
        if (auto* t = alert_toast::Instance()) t->alarm_msg("이미 광고 효과가 적용 중입니다.");
    }
}

template <int N>
void ADcooltime<N>::shown() {
    ui::show(txd_time, true);
    canUseSkill = false;
    // The bar must be full before the sweep starts, because Cooltime() takes its starting value
    // from it. An old sweep left running would drain the cover twice as fast.
    ui::set_bar(skillFilter, 1);
    if (fill_) this->stop_routine(fill_);
    fill_ = this->start_routine("Cooltime", Cooltime());
    currentCoolTime = coolTime;
    ui::set_text(txd_time, ad_countdown_text(coolTime));
    // currentCoolTime is set before this, since a counter that finds 0 ends at once and clears the
    // flag.
    if (counter_) this->stop_routine(counter_);
    counter_ = this->start_routine("CoolTimeCounter", CoolTimeCounter());
}

template <int N>
engine::Routine ADcooltime<N>::Cooltime() {
    auto& eng = engine::app();
    // Kept in double here: a float sweep of 108,000 frames would end seconds late.
    double fill = ui::bar(skillFilter);
    // A length of nothing (a broken scene value) empties the cover at once.
    const double step = coolTime > 0 ? eng.frame_time() / coolTime : 1.0;
    while (fill > 0) {
        if (!eng.drawing) {
            // Unseen, the frames of the sweep are one wait that ends where they would.
            std::uint64_t frames = 0;
            // Counting with the same subtraction as the drawn path gives the same number of
            // frames, rounding included.
            for (; fill > 0; ++frames) fill -= step;
            co_await engine::wait_frames(frames);
            ui::set_bar(skillFilter, static_cast<float>(fill));
            break;
        }
        fill -= step;
        ui::set_bar(skillFilter, static_cast<float>(fill));
        co_await engine::next_frame();
    }
    // Zero marks the sweep as finished, so the next shown() does not stop a routine that has
    // ended.
    fill_ = 0;
    canUseSkill = true;
}

template <int N>
engine::Routine ADcooltime<N>::CoolTimeCounter() {
    while (currentCoolTime > 0) {
        co_await engine::wait(1);
        --currentCoolTime;
        ui::set_text(txd_time, ad_countdown_text(currentCoolTime));
    }
    ui::show(txd_time, false);
    store::set(flag(), 0);
    store::save();
    counter_ = 0;
}

// The template bodies live here, so the versions the header declares extern must be instantiated
// here.
template class ADcooltime<1>;
template class ADcooltime<2>;
template class ADcooltime<3>;

}  // namespace game
