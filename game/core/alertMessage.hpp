#pragma once
// The two modal windows: the general message window and the no-internet window. Both close only
// once the network is reachable again; pressed offline, the close button repeats the check's
// sound and alert and the window stays.
#include <string>

#include "engine/component.hpp"

namespace game {

class alertMessage : public engine::Component, public engine::Single<alertMessage> {
public:
    engine::GameObject* win_alertMessage = nullptr;
    engine::GameObject* txt_alertMessage = nullptr;
    engine::GameObject* win_alert_inet_Message = nullptr;
    engine::GameObject* txt_alert_inet_Message = nullptr;

    // Makes the component's object under `parent` with both windows (hidden) and their buttons.
    static alertMessage& create(engine::GameObject& parent);

    void showMessage(const std::string& str);
    // The message window's button; its argument is not used.
    void closeMessage(const std::string& str = {});
    void showMessage_inet(const std::string& str);
    void closeMessage_inet();
    // Opens the game's messenger channel.
    void moveKaKao();

private:
    // Whether the network check lets a window close (it gives the offline feedback itself).
    static bool may_close();
};

}  // namespace game
