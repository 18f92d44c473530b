#pragma once
// Item and ticket drops of the stages. Every stage kill (heard as the Kill event) rolls a field
// drop: a small chance of one item or medal from the drop table row of the step, granted at once
// on the device. A boss kill also rolls a ticket (roulette, dungeon or refining) by the stage
// drop-info table; the server grants it, and its reply is the new total. Every drop shows an icon
// that jumps up over the target and falls away. The side modes count their own kills and never
// reach here.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/data/loader.hpp"
#include "common/data/cell.hpp"
#include "common/protocol/reply.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class Drop_item : public engine::Component, public engine::Single<Drop_item> {
public:
    static constexpr int kIcons = 8;
    // Icons 0 to 4 take field drops in turn; 5, 6 and 7 show the roulette, dungeon and refining
    // tickets.
    static constexpr int kFieldIcons = 5;

    explicit Drop_item(const data::Entity_drop_item* drop_item = &data::tables().Entity_drop_item);

    const data::Entity_drop_item* drop_item;  // the field-drop table, row step - 1
    std::array<engine::GameObject*, kIcons> img_drop_item{};
    std::string dp;  // what the last ticket roll was, sent with its request

    // Builds the icons under `parent` (the battle field) and adds the component.
    static Drop_item& create(engine::GameObject& parent);

    // `stage` is the step being fought, (stage - 1) * 50 + sub-stage.
    void drop_Item(int stage);
    void drop_boss_ticket(int stage, int sub_stage);
    engine::Routine show_itemDropmotion(engine::ObjectHandle item);
    engine::Routine getItem(int drop_idx);
    static std::string getMD5(std::string_view value);

    // The field-drop chance in percent for "supply1_cnt" = `supply1`.
    static float field_chance(std::int32_t supply1);
    // The new ticket total of a reply "ok.<n>", n a whole number written in digits only; nothing
    // for any other reply, so a short or garbled "ok" leaves the count as it was.
    static std::optional<std::int32_t> ticket_total(const Reply& reply);
    // The dp text of a roll: chance value c, draw a, stage and sub-stage ("150(4211) [3-50]").
    static std::string roll_text(double c, int a, int stage, int sub_stage);

private:
    Subscription on_kill_;
};

}  // namespace game
