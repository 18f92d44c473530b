#pragma once
// The six banner toasts. A banner pops open with its text, holds and folds away; a new call on the
// same banner restarts it with the new text. They are never hidden, only scaled, and they drop
// every message while the low-power screen is up.
//
//   if (auto* t = alert_toast::Instance()) t->alarm_msg("통신에 실패하였습니다.");
#include <string>

#include "engine/component.hpp"

namespace game {

class alert_toast : public engine::Component, public engine::Single<alert_toast> {
public:
    // Hold times before folding, seconds.
    static constexpr double kHoldMsg = 1.5, kHoldGuide = 2.0, kHoldStage = 2.0, kHoldSystem = 1.5,
                            kHoldMsg2 = 1.5, kHoldMsg3 = 3.5;

    // The banners; each one's text element sits at a fixed place under it (see the operations).
    engine::GameObject* img_toast1 = nullptr;  // text: child 0
    engine::GameObject* img_guide = nullptr;   // text: child 4 of child 0
    engine::GameObject* img_stage = nullptr;   // text: child 1
    engine::GameObject* img_system = nullptr;  // text: child 4 of child 0
    engine::GameObject* img_toast2 = nullptr;  // text: child 0
    engine::GameObject* img_toast3 = nullptr;  // text: child 1

    // Makes the component's object under `parent` with the six banners, folded.
    static alert_toast& create(engine::GameObject& parent);

    // Refusals, errors and results of every feature.
    void alarm_msg(const std::string& msg);
    // Guide-quest messages.
    void alarm_guide(const std::string& msg);
    // Stage events of the battle.
    void stage_msg(const std::string& msg);
    // System and lock messages.
    void alarm_system(const std::string& msg);
    // Coupon results of the settings window.
    void alarm_msg2(const std::string& msg);
    // Boss-repeat and auto-advance switches.
    void alarm_msg3(const std::string& msg);

private:
    static void pop(engine::GameObject* banner, engine::GameObject* text, const std::string& msg,
                    double hold);
};

}  // namespace game
