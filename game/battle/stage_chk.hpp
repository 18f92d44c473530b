#pragma once
// The step index: "step" (the first step not yet cleared, 1 to 1,900) and the pair "stage" /
// "substage" that the screens and the backdrop work with.
#include "engine/component.hpp"

namespace game {

class stage_chk : public engine::Component, public engine::Single<stage_chk> {
public:
    static constexpr int kSubStages = 50;
    static constexpr int kStages = 38;
    static constexpr int kSteps = kStages * kSubStages;  // 1,900

    struct Pos {
        int stage;
        int substage;
    };
    // (stage - 1) * 50 + substage = step. A step outside 1 to 1,900 (a broken store) is taken
    // as the nearest end, so the pair always names a real stage.
    static Pos convert(int step);
    static int to_step(int stage, int substage) { return (stage - 1) * kSubStages + substage; }

    // Writes "stage" and "substage" from "step" and saves; changes the backdrop when the stage
    // changed or a dungeon or the world boss has the screen.
    void setStage();
    // The same without touching the backdrop (the login and the first start).
    void setStage_start();
    // A side mode going back to the stages: the backdrop of the stored "stage".
    void setRecentStage();

private:
    // Writes the pair of the stored "step"; returns the stage it wrote.
    static int write_pair();
};

}  // namespace game
