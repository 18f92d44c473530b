#pragma once
// The draw-rate window: for the equipment kind being drawn, the rate of every drawable grade, as
// the shared rate file gives it (the server draws by the same file). Opened by the draw window's
// rates button; 40 rows, the gun's all shown, the other kinds' first 30.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game {

class garchar_table : public engine::Component {
public:
    engine::GameObject* window = nullptr;
    std::vector<engine::GameObject*> txt_degree;  // 40 row labels
    std::vector<engine::GameObject*> txt_pro;     // 40 row values
    engine::GameObject* txt_name = nullptr;

    std::array<std::string, 7> str_name{};
    std::array<int, 7> item_max{};
    std::vector<float> garchar_pro1;  // every equipment kind but the gun, grades 1-30
    std::vector<float> garchar_pro2;  // the gun, grades 1-40

    static garchar_table& create(engine::GameObject& parent);
    // Fills the names, row counts and rates, and binds the draw window's rates button.
    void start() override;

    void setInit();
    void OpenWindow();
    void setTable(int idx);
    void closeWindow();

    // The rate as the shortest text that reads back as the same single-precision value, and "%".
    static std::string rate_text(float rate);
};

}  // namespace game
