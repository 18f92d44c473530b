// "StartScene": the title and the road from the sign-in to the main scene.
#include "engine/engine.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/LoadingSceneManager.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/gameTerms.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/initData.hpp"
#include "game/core/init_.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/swear_word_chk.hpp"
#include "game/core/system_manager.hpp"
#include "game/core/touchToStart.hpp"
#include "game/scenes/scenes.hpp"

namespace game {

void build_start_scene(engine::GameObject& root) {
    engine::GameObject& canvas = make_canvas(root);
    init_::create(canvas);
    Sound::create(canvas);

    engine::GameObject& title = canvas.add_child("img_title");
    title.rect.anchor_min = {0, 0};
    title.rect.anchor_max = {1, 1};
    title.rect.size = {0, 0};
    title.add_image("title_bg");
    engine::GameObject& logo = title.add_child("img_logo");
    logo.rect.anchor_min = logo.rect.anchor_max = {0.5f, 1.0f};
    logo.rect.position = {0, -380, 0};
    logo.rect.size = {620, 300};
    logo.add_image("title_logo");

    // The step index first: the first-run defaults convert the stored step through it.
    canvas.add_child("stage_chk").add_component<stage_chk>();
    initData& init = initData::create(canvas);
    swear_word_chk::create(canvas);
    Communicator::create(canvas);

    // Drawn in this order, later ones over earlier ones (input sees them the same way): the tap
    // prompt and the loading bar on the title, then the start area and every window above them.
    LoadingSceneManager::create(canvas);
    touchToStart::create(canvas);
    gameTerms::create(canvas);
    gps_login::create(canvas);
    make_nickname::create(canvas);
    init.create_ban_window(canvas);
    system_manager::create(canvas);
    alertMessage::create(canvas);
}

}  // namespace game
