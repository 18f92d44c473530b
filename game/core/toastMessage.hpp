#pragma once
// The two fading toasts of the settings window (data saved, text copied). A toast vanishes 2.5 s
// after the call that started it; a call while it shows only changes the text. They still show
// while the low-power screen is up.
#include <string>

#include "engine/component.hpp"

namespace game {

class toastMessage : public engine::Component, public engine::Single<toastMessage> {
public:
    engine::GameObject* img_toast1 = nullptr;
    engine::GameObject* txt_toast1 = nullptr;
    engine::GameObject* img_toast2 = nullptr;
    engine::GameObject* txt_toast2 = nullptr;
    bool isShowing1 = false;
    bool isShowing2 = false;

    // Makes the component's object under `parent` with both toasts (hidden).
    static toastMessage& create(engine::GameObject& parent);

    void showToast1(const std::string& str);
    void showToast2(const std::string& str);

private:
    engine::Routine show1();
    engine::Routine show2();
    static void paint(engine::GameObject* img, engine::GameObject* txt, const std::string& str);
    static engine::Routine fade(engine::ObjectHandle img, engine::ObjectHandle txt, bool& showing);
};

}  // namespace game
