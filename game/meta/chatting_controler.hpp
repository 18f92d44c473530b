#pragma once
// The global chat. For now only what the bottom tabs call: whether the chat window is shown, and
// its toggle; the rooms, the poll and the sending come with the chat.
#include "engine/component.hpp"
#include "game/ui/kit.hpp"

namespace game {

class chatting_controler : public engine::Component, public engine::Single<chatting_controler> {
public:
    engine::GameObject* win_chatting = nullptr;

    bool isChatingShow() const { return ui::shown(win_chatting); }
    // Shows the chat window when it is hidden, hides it when it is shown.
    void show_chatting() { ui::show(win_chatting, !isChatingShow()); }
};

}  // namespace game
