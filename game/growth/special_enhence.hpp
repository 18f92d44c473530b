#pragma once
// The ability tab's pop-up of the three materials the cards are bought with.
#include "engine/component.hpp"

namespace game {

class special_enhence : public engine::Component, public engine::Single<special_enhence> {
public:
    engine::GameObject* win_popup_sp_en = nullptr;
    engine::GameObject* txt_my_ability = nullptr;
    engine::GameObject* txt_my_jjambab = nullptr;
    engine::GameObject* txt_my_drink = nullptr;

    // The component and its hidden pop-up under `parent` (over the whole screen).
    static special_enhence& create(engine::GameObject& parent);

    void openWindow_popup();
    void closeWindow_popup();
};

}  // namespace game
