#pragma once
// The terms window of the first start: two check boxes, the agree button and the two texts.
// Once agreed ("game_term" 1) the window never shows again and the start button is there at once.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

class gameTerms : public engine::Component, public engine::Single<gameTerms> {
public:
    static constexpr engine::Color kChecked{1, 1, 1, 1};
    static constexpr engine::Color kUnchecked = engine::Color::rgba8(46, 41, 41);

    engine::GameObject* startBt = nullptr;  // the start area that the title tap uses
    engine::GameObject* win_term = nullptr;
    engine::GameObject* bt_check1 = nullptr;
    engine::GameObject* bt_check2 = nullptr;
    engine::GameObject* bt_agree = nullptr;
    engine::GameObject* win_contents1 = nullptr;
    engine::GameObject* win_contents2 = nullptr;
    bool isCheck_1 = false;
    bool isCheck_2 = false;

    // Makes the start area (its press is the title tap of initData) and the terms window.
    static gameTerms& create(engine::GameObject& parent);

    void start() override;

    void checkBox(int idx);
    void bt_agree_();
    void openTerm1();
    void openTerm2();
    void closeTerm1();
    void closeTerm2();

private:
    void paint(engine::GameObject* box, bool checked);
};

}  // namespace game
