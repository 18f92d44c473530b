#pragma once
// The offer of an ad buff: the pop-up that names the buff of the button pressed and whose watch
// button asks the ad driver for an ad.
#include "engine/component.hpp"

namespace game {

class win_advertise : public engine::Component, public engine::Single<win_advertise> {
public:
    engine::GameObject* win_ADpopup = nullptr;
    engine::GameObject* txt_ADpopup = nullptr;

    // The pop-up under `parent`, hidden.
    static win_advertise& create(engine::GameObject& parent);

    // Opens the offer of buff idx (1 to 3) and keeps idx as the pending ad kind.
    void show_popup(int idx);
    void hiden_popup();
    // The watch button.
    void show_AD();
};

}  // namespace game
