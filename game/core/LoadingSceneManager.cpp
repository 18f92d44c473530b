#include "game/core/LoadingSceneManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "game/ui/kit.hpp"
#include "game/core/touchToStart.hpp"

namespace game {


namespace {
// The weight is clamped to 0..1, and a full weight lands on the target exactly.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * std::max(t, 0.0f); }
}  // namespace

LoadingSceneManager& LoadingSceneManager::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("LoadingSceneManager");
    ui::stretch(obj);
    engine::GameObject& icon = obj.add_child("touchIcon");
    icon.rect.anchor_min = icon.rect.anchor_max = {0.5f, 0.0f};
    icon.rect.position = {0, 240, 0};
    icon.rect.size = {600, 120};

    engine::GameObject& bar = obj.add_child("img_loadingBar");
    bar.rect.anchor_min = bar.rect.anchor_max = {0.5f, 0.0f};
    bar.rect.position = {0, 200, 0};
    bar.rect.size = {620, 60};
    bar.add_image("loading_bar_bg");
    engine::GameObject& fill = bar.add_child("progressBar");
    fill.rect.size = {600, 44};
    engine::Image& img = fill.add_image("loading_bar");
    img.fill = engine::Image::Fill::Horizontal;
    img.fill_amount = 0.0f;
    engine::GameObject& txt = ui::text(bar, "txt_loadingBar", loading_text(0.0f), 70, 600, 60, 26);
    bar.set_active(false);

    LoadingSceneManager& l = obj.add_component<LoadingSceneManager>();
    l.touchIcon = &icon;
    l.img_loadingBar = &bar;
    l.txt_loadingBar = &txt;
    l.progressBar = &fill;
    return l;
}

std::string LoadingSceneManager::loading_text(float fill) {
    // The default rounding mode takes halves to the even neighbour.
    long pct = std::lrint(static_cast<double>(fill * 100.0f));
    return "로딩중..." + std::to_string(pct) + "%";
}

void LoadingSceneManager::CallScene() { start_routine("LoadScene", LoadScene()); }

engine::Routine LoadingSceneManager::LoadScene() {
    co_await engine::next_frame();
    auto& eng = engine::app();
    op_ = eng.scenes.load_async(kScene);
    op_->allow_activation = false;
    float timer = 0.0f;
    if (!op_->done) {
        if (touchIcon) touchIcon->set_active(false);
        if (auto* blink = touchToStart::Instance()) blink->stop_blink();
        if (img_loadingBar) img_loadingBar->set_active(true);
    }
    engine::Image* bar = progressBar ? progressBar->image() : nullptr;
    float fill = bar ? bar->fill_amount : 0.0f;
    while (!op_->done) {
        co_await engine::next_frame();
        timer += static_cast<float>(eng.frame_time());
        float p = op_->progress;
        bool activate = false;
        if (p < 0.9f) {
            fill = lerp(fill, p, timer);
            if (fill == p) timer = 0.0f;
        } else {
            fill = lerp(fill, 1.0f, timer);
            activate = fill == 1.0f;
        }
        if (bar) bar->fill_amount = fill;
        if (txt_loadingBar) txt_loadingBar->add_text().text = loading_text(fill);
        if (activate) {
            // The main scene replaces this one at the next frame; this routine goes with it.
            op_->allow_activation = true;
            co_return;
        }
    }
}

}  // namespace game
