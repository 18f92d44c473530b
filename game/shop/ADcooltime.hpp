#pragma once
// The three ad-buff buttons on the battle field (final attack, kill gold, fire speed). A granted ad
// runs buff N for `coolTime` seconds: its flag is 1, a cover over the button empties as the time
// runs, and the countdown counts down beside it. The flag never outlives the main scene: every
// start clears it.
#include <string>

#include "common/keys/key.hpp"
#include "engine/component.hpp"

namespace game {

// Minutes and seconds of a count of seconds, each at least two digits: 307 reads "05:07".
std::string ad_countdown_text(int seconds);

template <int N>
class ADcooltime : public engine::Component, public engine::Single<ADcooltime<N>> {
public:
    static_assert(N >= 1 && N <= 3);

    engine::GameObject* skillFilter = nullptr;  // the cover, a radial fill
    engine::GameObject* txd_time = nullptr;     // the countdown, shown while the buff runs
    int coolTime = 1800;                        // the buff's length, seconds
    int currentCoolTime = 0;
    bool canUseSkill = true;

    // Puts the button's cover, countdown and press on `button` (one of the battle's ad buttons).
    static ADcooltime& create(engine::GameObject& button);

    // The buff's flag ("ad1On", "ad2On", "ad3On").
    static const keys::Key<std::int32_t>& flag();

    void start() override;
    // The button: the offer of buff N.
    void showAD();
    // A grant of buff N: cover and countdown from the full length.
    void shown();

    engine::Routine Cooltime();
    engine::Routine CoolTimeCounter();

private:
    engine::RoutineId fill_ = 0;
    engine::RoutineId counter_ = 0;
};

using ADcooltime_1 = ADcooltime<1>;
using ADcooltime_2 = ADcooltime<2>;
using ADcooltime_3 = ADcooltime<3>;

extern template class ADcooltime<1>;
extern template class ADcooltime<2>;
extern template class ADcooltime<3>;

}  // namespace game
