#pragma once
// Grade labels of equipment and the two five-colour palettes: `color` for item texts on the item
// boards, `garchar_color` for the frames of drawn items in the gacha reveal. Which entry a grade
// gets is each reader's rule.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

class LVManaver : public engine::Component, public engine::Single<LVManaver> {
public:
    static constexpr int kGrades = 56;  // 14 letters of four steps

    std::vector<std::string> lv;               // the label of grade g is entry g - 1
    std::vector<engine::Color> color;          // item-board texts
    std::vector<engine::Color> garchar_color;  // gacha-reveal frames

    void start() override { setAttr(); }

    // Fills the three arrays with the constants (new arrays each time).
    void setAttr();

    // The label of grade g (1 to 56), or the empty text for any other grade.
    static std::string_view label(int grade);
};

}  // namespace game
