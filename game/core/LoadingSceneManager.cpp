/*
 * Loads the next scene in the background behind a progress bar. create() builds the touch icon and
 * the hidden bar; CallScene() starts the LoadScene() routine, which swaps the icon for the bar,
 * moves the fill towards the reported progress frame by frame, and lets the new scene take over
 * only once the bar is full.
 */
#include "game/core/LoadingSceneManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "game/core/touchToStart.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {
// The weight is clamped to 0..1, and a full weight lands on the target exactly.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * std::max(t, 0.0f); }
}  // namespace

LoadingSceneManager& LoadingSceneManager::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "LoadingSceneManager");
    engine::GameObject& icon = ui::place(obj, "touchIcon", 0, 240, 600, 120);
    // Anchored to the bottom centre of the parent, so the offset of 240 counts up from the lower
    // edge; the bar below does the same.
    icon.rect.anchor_min = icon.rect.anchor_max = {0.5f, 0.0f};

    engine::GameObject& bar = ui::image(obj, "img_loadingBar", "loading_bar_bg", 0, 200, 620, 60);
    bar.rect.anchor_min = bar.rect.anchor_max = {0.5f, 0.0f};
    engine::GameObject& fill = ui::image(bar, "progressBar", "loading_bar", 0, 0, 600, 44);
    engine::Image& img = *fill.image();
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

// A fill of 0.125 is 12.5 and shows 12%, while 0.375 is 37.5 and shows 38%.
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
    // Holds the loaded scene back until the bar has visibly reached the end.
    op_->allow_activation = false;
    float timer = 0.0f;
    if (!op_->done) {
        ui::show(touchIcon, false);
        if (auto* blink = touchToStart::Instance()) blink->stop_blink();
        ui::show(img_loadingBar, true);
    }
    float fill = ui::bar(progressBar);
    while (!op_->done) {
        co_await engine::next_frame();
        // The summed time is the weight of the next step, so the fill speeds up the longer it
        // chases a target: from 0 towards 0.8, a timer of 0.25 gives 0.2. At 1 or more, lerp()
        // returns the target itself, which is why the exact comparisons below can come true.
        timer += static_cast<float>(eng.frame_time());
        float p = op_->progress;
        bool activate = false;
        if (p < 0.9f) {
            fill = lerp(fill, p, timer);
            // Having caught up, the fill starts slowly again towards the next progress value.
            if (fill == p) timer = 0.0f;
        } else {
            // From 0.9 on the target is a full bar, whatever progress is reported.
            fill = lerp(fill, 1.0f, timer);
            activate = fill == 1.0f;
        }
        ui::set_bar(progressBar, fill);
        ui::set_text(txt_loadingBar, loading_text(fill));
        if (activate) {
            // The main scene replaces this one at the next frame; this routine goes with it.
            op_->allow_activation = true;
            co_return;
        }
    }
}

}  // namespace game
