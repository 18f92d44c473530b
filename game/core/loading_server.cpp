/*
 * Builds three dimmed overlays under one full-size object and lets callers switch each of them
 * separately. create() makes the overlays first, hidden, and then links them to the component,
 * whose show and hide methods only change visibility. Showing an overlay twice therefore still
 * takes a single hide.
 */
#include "game/core/loading_server.hpp"

#include "engine/base/log.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

engine::GameObject& overlay(engine::GameObject& parent, const char* name) {
    engine::GameObject& w = ui::full(parent, name);
    // Half-transparent black: the screen behind stays visible but dimmed.
    w.add_image().color = engine::Color{0, 0, 0, 0.5f};
    ui::image(w, "img_loading", "loading", 0, 0, 120, 120);
    w.set_active(false);
    return w;
}

using ui::show;

}  // namespace

loading_server& loading_server::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "loading_server");

    engine::GameObject& loading = overlay(obj, "win_loading");
    // Set for this overlay and the duel one; the chat overlay gets no such call, as it covers only
    // part of the screen.
    loading.set_blocks_input(true);
    // The chat overlay covers the chat panel only (lower half of the screen).
    engine::GameObject& chat = overlay(obj, "win_chat_loading");
    chat.rect.anchor_max = {1, 0.5f};
    engine::GameObject& pvp = overlay(obj, "win_pvp_loading");
    pvp.set_blocks_input(true);

    // The pointers are null until the lines below have run.
    loading_server& c = obj.add_component<loading_server>();
    c.win_loading = &loading;
    c.win_chat_loading = &chat;
    c.win_pvp_loading = &pvp;
    return c;
}

void loading_server::showLoading() { show(win_loading, true); }

void loading_server::hidenLoading() {
    engine::log("hidenLoading");
    show(win_loading, false);
}

void loading_server::showPvpLoading() { show(win_pvp_loading, true); }
void loading_server::hidenPvpLoading() { show(win_pvp_loading, false); }
void loading_server::showChatLoading() { show(win_chat_loading, true); }
void loading_server::hidenChatLoading() { show(win_chat_loading, false); }

}  // namespace game
