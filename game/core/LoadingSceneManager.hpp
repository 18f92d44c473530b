#pragma once
// The main scene's load behind the title's progress bar. The bar eases towards the load's progress
// and then towards full; the main scene opens only once the bar is full.
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/scene.hpp"

namespace game {

class LoadingSceneManager : public engine::Component, public engine::Single<LoadingSceneManager> {
public:
    static constexpr const char* kScene = "MainScene";

    engine::GameObject* touchIcon = nullptr;       // the tap prompt
    engine::GameObject* img_loadingBar = nullptr;  // the bar group, hidden until the load
    engine::GameObject* txt_loadingBar = nullptr;
    engine::GameObject* progressBar = nullptr;  // the filled image

    // Makes the tap prompt group (empty: the blink's images go into it) and the loading bar.
    static LoadingSceneManager& create(engine::GameObject& parent);

    void CallScene();

    // "로딩중..." and the fill in whole per cent, halves to the even neighbour.
    static std::string loading_text(float fill);

private:
    engine::Routine LoadScene();
    std::shared_ptr<engine::AsyncLoad> op_;
};

}  // namespace game
