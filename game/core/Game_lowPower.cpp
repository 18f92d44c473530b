/*
 * Builds three labelled toggles and keeps their pictures in step with three stored options.
 * start() gives missing options a value and draws the buttons; after that a press runs
 * click_mode(), which flips the stored value, saves it and redraws that one button. The store
 * holds the state, and the buttons only mirror it.
 */
#include "game/core/Game_lowPower.hpp"

#include "game/core/store.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// Null outside 0 to 2. click_mode() tests for that; start() and draw() dereference directly and
// rely on a valid index.
const keys::Key<std::int32_t>* option_key(int idx) {
    switch (idx) {
        case 0: return &keys::lowpower_mode1;
        case 1: return &keys::lowpower_mode2;
        case 2: return &keys::lowpower_mode3;
        default: return nullptr;
    }
}

}  // namespace

Game_lowPower& Game_lowPower::create(engine::GameObject& parent, float y) {
    engine::GameObject& obj = ui::full(parent, "Game_lowPower");
    Game_lowPower& g = obj.add_component<Game_lowPower>();
    const char* labels[] = {"데미지 숫자 끄기", "총알 표시 끄기", "골드 효과 끄기"};
    engine::GameObject** buttons[] = {&g.bt1, &g.bt2, &g.bt3};
    for (int i = 0; i < 3; ++i) {
        // Rows lie 80 apart going down: y = 100 gives 100, 20 and -60.
        float row = y - static_cast<float>(i) * 80.0f;
        engine::GameObject& label = ui::text(obj, "txt_mode" + std::to_string(i + 1), labels[i], row, 300, 60);
        label.rect.position.x = -90;
        *buttons[i] = &ui::image_button(obj, "bt" + std::to_string(i + 1), g.spr_bt[0], 170, row,
                                        [&g, i] { g.click_mode(i); }, 64, 64);
    }
    return g;
}

void Game_lowPower::start() {
    for (int i = 0; i < 3; ++i) {
        // Only a missing key is set to 0, so a saved choice survives the next start.
        if (!store::has(*option_key(i))) store::set(*option_key(i), 0);
        draw(i);
    }
    store::save();
}

void Game_lowPower::click_mode(int idx) {
    const auto* key = option_key(idx);
    if (!key) return;
    // Any value other than 1 counts as off, so a press turns it into 1.
    store::set(*key, store::get(*key) == 1 ? 0 : 1);
    store::save();
    draw(idx);
}

void Game_lowPower::draw(int idx) {
    engine::GameObject* buttons[] = {bt1, bt2, bt3};
    ui::set_sprite(buttons[idx], spr_bt[store::get(*option_key(idx)) == 1 ? 1 : 0]);
}

}  // namespace game
