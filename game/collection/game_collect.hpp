#pragma once
// The item-collection sets: the gun, helmet and knife sets of the set table, each complete while
// exactly its required count of its grades has ever been owned. This component keeps the flags
// the set window shows; the damage model keeps its own copy, which the set window recomputes
// each time it is drawn. Nothing is persisted: the flags follow from the ever-owned keys.
#include <string>
#include <string_view>
#include <vector>

#include "common/data/tables.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

namespace game {

class game_collect : public engine::Component, public engine::Single<game_collect> {
public:
    int gunMax = 48;
    int helmetMax = 38;
    int knifeMax = 38;
    std::vector<int> arr_item_collect1;  // gun sets: 1 complete
    std::vector<int> arr_item_collect2;  // helmet sets
    std::vector<int> arr_item_collect3;  // knife sets
    const data::item_collect* item_collect = nullptr;

    static game_collect& create(engine::GameObject& parent);

    void start() override;
    // Recomputes the flags of 0 guns, 1 helmets, 2 knives; any other value only logs.
    void setItemCollect(int idx);
    static std::string getMD5(std::string_view value);
};

}  // namespace game
