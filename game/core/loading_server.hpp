#pragma once
// The overlays shown while a request is pending: the request overlay, the chat overlay and the
// duel overlay. Each is only shown or hidden; there is no count of pending requests, so the first
// reply to arrive hides the overlay.
#include "engine/component.hpp"

namespace game {

class loading_server : public engine::Component, public engine::Single<loading_server> {
public:
    engine::GameObject* win_loading = nullptr;  // full screen, blocks input
    engine::GameObject* win_chat_loading = nullptr;
    engine::GameObject* win_pvp_loading = nullptr;

    // Makes the component's object under `parent` with its three overlays (hidden).
    static loading_server& create(engine::GameObject& parent);

    void showLoading();
    void hidenLoading();
    void showPvpLoading();
    void hidenPvpLoading();
    void showChatLoading();
    void hidenChatLoading();
};

}  // namespace game
