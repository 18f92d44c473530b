/*
 * Rolls for loot when an enemy dies and hands it out. Each Kill event leads to drop_Item, and a
 * boss kill to drop_boss_ticket as well. A field drop is granted locally by changing the store,
 * while a ticket is asked of the server by getItem, which stores the total that comes back.
 * Outcomes draw from `random` and the icons' looks from `look_random`, so whether the battle is
 * shown does not shift the sequence of outcomes. Both kinds share the img_drop_item icons that
 * create builds, field icons first and ticket icons after them.
 */
#include "game/battle/Drop_item.hpp"

#include <charconv>
#include <cstdint>

#include "engine/engine.hpp"
#include "game/battle/Game_order.hpp"
#include "game/battle/Game_stage.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/lowpower_tallies.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::TweenProp;
using engine::Vec3;
using keys::Kind;

// Drop kinds 1 to 5 of the field-drop table, with the picture list of their icon.
struct Gear {
    Kind kind;
    std::vector<std::string> itemSpriManager::*sprites;
};
// Indexed by drop kind minus 1, so the order is part of the data: kind 3 must stay the gun.
// Pointers to members let the table be constant while the lists are read from the live manager.
constexpr Gear kGear[] = {
    {Kind::helmet, &itemSpriManager::spr_ui_helmet}, {Kind::jjokki, &itemSpriManager::spr_jjokki},
    {Kind::gun, &itemSpriManager::spr_gun},          {Kind::hand, &itemSpriManager::spr_hand},
    {Kind::foot, &itemSpriManager::spr_foot},
};
constexpr int kSupplyKind = 6;
constexpr int kMedalKind = 7;
constexpr int kFirstDroppedMedal = 16;

// The supply types held to a cap (the counts past which their effect stops making sense); a drop
// of a type at its cap gives nothing.
std::int32_t supply_cap(int type) {
    switch (type) {
        case 1: return 1000;
        case 3: return 900;
        case 8: return 900;
        case 9: return 200;
        case 10: return 100;
        default: return -1;  // none
    }
}

// What one field drop grants: a picture and how to grant it.
struct Grant {
    std::string sprite;
    std::function<void()> apply;
};

std::string sprite_of(const std::vector<std::string>* list, int grade) {
    return list ? battle::at(*list, grade - 1, std::string()) : std::string();
}

// The grant of a row, or nothing for a row that grants nothing (a kind the game does not drop, a
// grade it has no item of, a supply at its cap).
std::optional<Grant> grant_of(int k, int g) {
    // The manager may be absent. The picture name is then empty, but the drop is still granted.
    auto* spr = itemSpriManager::Instance();
    if (k >= 1 && k <= 5) {
        const Gear& gear = kGear[k - 1];
        std::string sprite = sprite_of(spr ? &(spr->*gear.sprites) : nullptr, g);
        if (g < 1 || g > keys::cnt.last()) return std::nullopt;
        // The count goes up and the owned flag is set before the save, and the event goes out
        // last, so its listeners find the store already updated.
        return Grant{sprite, [gear, k, g] {
                         store::add(keys::cnt(gear.kind, g), 1);
                         store::set(keys::has(gear.kind, g), 1);
                         store::save();
                         events().emit(ItemDropped{k, g});
                     }};
    }
    if (k == kSupplyKind) {
        if (g < keys::supply_cnt.first() || g > keys::supply_cnt.last()) return std::nullopt;
        std::int32_t cap = supply_cap(g);
        // Type 10 is capped at 100: a count of 99 still grants one more, a count of 100 grants
        // nothing. A negative cap means no limit.
        if (cap >= 0 && store::get(keys::supply_cnt(g)) >= cap) return std::nullopt;
        return Grant{sprite_of(spr ? &spr->spr_supply : nullptr, g), [g] {
                         store::add(keys::supply_cnt(g), 1);
                         store::save();
                         events().emit(ItemDropped{kSupplyKind, g});
                     }};
    }
    if (k == kMedalKind) {
        // Grades count from 1 and are shifted onto the dropped medals: grade 1 is medal 16. Grade
        // 0 would be 15, which the check below refuses.
        int medal = g + kFirstDroppedMedal - 1;
        if (medal < kFirstDroppedMedal || medal > Game_order::kMedals) return std::nullopt;
        auto* order = Game_order::Instance();
        std::string sprite = order ? battle::at(order->spr_order, medal - 1, std::string()) : std::string();
        return Grant{sprite, [medal] {
                         store::add(keys::order_num(medal), 1);
                         store::save();
                         // Looked up again rather than captured, since `apply` runs later than
                         // this check. Unlike gear and supplies, a medal sends no ItemDropped
                         // event; Game_order is told directly.
                         if (auto* o = Game_order::Instance()) o->setInit();
                     }};
    }
    return std::nullopt;
}

// Counts only in low-power mode. The member pointer picks which tally to raise, and the text is
// redrawn at once to show it.
void count_lowpower(int lowpower_tallies::*tally) {
    if (!store::low_power()) return;
    if (auto* t = lowpower_tallies::Instance()) {
        ++(t->*tally);
        t->setText_LwPwr();
    }
}

// A stage's own drop table comes before the shared one, which serves when there is no stage object
// or it has no table set.
const data::exl_stage_drop_info& stage_drops() {
    auto* st = Game_stage::Instance();
    return st && st->exl_stage_drop ? *st->exl_stage_drop : data::tables().exl_stage_drop_info;
}

// The ticket keys and low-power tallies by drop_idx 1 to 3.
struct Ticket {
    keys::Key<std::int32_t> key;
    int lowpower_tallies::*tally;
    int icon;
};
// The order fixes the meaning of drop_idx: entry 0 is index 1. The icon numbers point into
// img_drop_item and must agree with the order of the ticket sprites in create.
const Ticket kTickets[] = {
    {keys::rullet_ticket, &lowpower_tallies::cnt_rullet_tick, 5},
    {keys::dun_ticket, &lowpower_tallies::cnt_dun_ticket, 6},
    {keys::jr_ticket, &lowpower_tallies::cnt_jr_ticket, 7},
};

}  // namespace

// The row table is kept by pointer, so it must outlive this object. An object for which
// is_instance() is false never subscribes and so rolls nothing.
Drop_item::Drop_item(const data::Entity_drop_item* drop_item) : drop_item(drop_item) {
    if (!is_instance()) return;
    on_kill_ = events().on<Kill>([this](const Kill& k) {
        drop_Item(k.step);
        if (k.boss) drop_boss_ticket(k.stage, k.substage);
    });
}

// In percent: 2.5 with no supplies of type 1, 4.5 with 100, and 22.5 at that type's cap of 1000.
float Drop_item::field_chance(std::int32_t supply1) { return static_cast<float>(supply1) * 0.02f + 2.5f; }

void Drop_item::drop_Item(int stage) {
    auto& rnd = engine::app().random;
    float r = rnd.range_float(0.1f, 100.0f);
    // The roll runs from 0.1 to 100, so a chance of 2.5 lets through only rolls up to 2.5.
    if (r > field_chance(store::get(keys::supply_cnt(1)))) return;

    const data::row::Entity_drop_item& row = drop_item->row(stage - 1);
    int k = data::to_int(row.kind);
    int g = data::to_int(row.grade);
    std::optional<Grant> grant = grant_of(k, g);
    // A row that grants nothing shows and counts nothing either.
    if (!grant) return;

    count_lowpower(&lowpower_tallies::cnt_drop_item);
    if (battle::seen()) {
        // Hides all field icons first so that a previous drop's picture does not stay beside the
        // new one. The slot is picked at random, and its sprite is set here because create leaves
        // it blank.
        for (int i = 0; i < kFieldIcons; ++i) ui::show(img_drop_item[static_cast<std::size_t>(i)], false);
        int a = engine::app().look_random.range_int(0, kFieldIcons);
        GameObject* icon = img_drop_item[static_cast<std::size_t>(a)];
        ui::show(icon, true);
        ui::set_sprite(icon, grant->sprite);
        start_routine(show_itemDropmotion(icon));
    }
    // Stands outside the test for a visible battle: an unseen kill grants the same item, only
    // without the motion.
    grant->apply();
}

// Writes the chance, the roll and the place: 240, 1200, stage 3 and sub-stage 4 give "240(1200)
// [3-4]". to_chars does not depend on the locale, so the decimal sign is a point everywhere.
std::string Drop_item::roll_text(double c, int a, int stage, int sub_stage) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, c);
    std::string chance = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    return chance + "(" + std::to_string(a) + ") [" + std::to_string(stage) + "-" + std::to_string(sub_stage) +
           "]";
}

void Drop_item::drop_boss_ticket(int stage, int sub_stage) {
    auto& rnd = engine::app().random;
    // Relies on range_int leaving out its upper bound, which gives 1 to 10000.
    int a = rnd.range_int(1, 10001);
    const data::row::exl_stage_drop_info& cell = stage_drops().row(stage - 1, sub_stage - 1);
    auto* dm = data_manager::Instance();
    // drop_item acts as a percentage and rankDrop as a percentage bonus on it. With 2 and 20, c is
    // 2 * 120 = 240, so rolls 1 to 240 of 10000 win, or 2.4%.
    double c = cell.drop_item * (100 + (dm ? dm->rankDrop : 0));
    // Recorded before the miss is sorted out, so `dp` describes the latest boss roll, won or lost.
    // getItem sends it along with the request.
    dp = roll_text(c, a, stage, sub_stage);
    if (c < a) return;

    int drop_idx = 0;
    // The third ticket is reached only through "random1", which makes one more draw among the
    // three. Any other kind ends here, with neither icon nor request.
    if (cell.drop_kind == "rullet_ticket")
        drop_idx = 1;
    else if (cell.drop_kind == "dun_ticket")
        drop_idx = 2;
    else if (cell.drop_kind == "random1")
        drop_idx = rnd.range_int(1, 4);
    else
        return;

    if (battle::seen()) {
        for (int i = kFieldIcons; i < kIcons; ++i) ui::show(img_drop_item[static_cast<std::size_t>(i)], false);
        GameObject* icon = img_drop_item[static_cast<std::size_t>(kTickets[drop_idx - 1].icon)];
        ui::show(icon, true);
        start_routine(show_itemDropmotion(icon));
    }
    // The request goes out whether or not the battle is shown, and the icon's motion does not wait
    // for the reply.
    start_routine("getItem", getItem(drop_idx));
}

// Accepts just "ok" followed by one field of plain digits. An empty field, a sign, a blank or a
// decimal point gives nothing, so a malformed reply cannot change the ticket count.
std::optional<std::int32_t> Drop_item::ticket_total(const Reply& reply) {
    if (!reply.first_is("ok") || reply.size() != 2) return std::nullopt;
    const std::string& n = reply.field(1);
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    auto v = parse_int(n);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

engine::Routine Drop_item::getItem(int drop_idx) {
    auto r = co_await call(&Communicator::fn_feild_drop,
                           {{"feild_drop_idx", std::to_string(drop_idx)}, {"dp", dp}});
    if (!r) co_return;
    auto total = ticket_total(*r);
    // The index is checked before it reaches kTickets, which has entries for 1 to 3 only.
    if (!total || drop_idx < 1 || drop_idx > 3) co_return;
    const Ticket& t = kTickets[drop_idx - 1];
    // Set, not added: the server sends the new total, so the local count follows the server's even
    // if the two had drifted apart.
    store::set(t.key, *total);
    store::save();
    // The screen's tally counts only tickets the server granted.
    count_lowpower(t.tally);
}

// Pops the icon up enlarged, then lets it drop at normal size and hides it. Each wait is longer
// than the tween before it (0.25 after 0.15, 1.1 after 0.45), so one move ends before the next
// step.
engine::Routine Drop_item::show_itemDropmotion(engine::ObjectHandle item) {
    auto& rnd = engine::app().look_random;
    GameObject* o = item.get();
    if (!o) co_return;
    o->rect.position = {rnd.range_float(245, 345), rnd.range_float(-95, -85), 0};
    ui::set_scale(o, 1.5f);
    battle::tweens().to(*o, TweenProp::PosY, 35.0f, 0.15);
    co_await engine::wait(0.25);
    // The object may be gone after a wait, so the handle is asked again instead of trusting the
    // old pointer.
    if (!(o = item.get())) co_return;
    ui::set_scale(o, 1.0f);
    battle::tweens().to(*o, TweenProp::PosY, rnd.range_float(-775, -760), 0.45);
    co_await engine::wait(1.1);
    ui::show(item, false);
}

std::string Drop_item::getMD5(std::string_view value) { return Communicator::getMD5(value); }

Drop_item& Drop_item::create(GameObject& parent) {
    // Over the target's side of the field: the icons jump from there and fall off the bottom.
    GameObject& obj = ui::place(parent, "Drop_item", -130, 0, 0, 0);
    // The constructor already subscribes to kills, so the icons below must all be filled in before
    // the next Kill is emitted.
    Drop_item& d = obj.add_component<Drop_item>();
    static const char* kTicketSprites[] = {"ticket_rullet", "ticket_dun", "ticket_jr"};
    for (int i = 0; i < kIcons; ++i) {
        GameObject& icon = ui::place(obj, "img_drop_item" + std::to_string(i), 0, 0, 70, 70);
        // Field icons start without a sprite because drop_Item chooses one per drop; ticket icons
        // keep the same picture for good.
        icon.add_image(i < kFieldIcons ? "" : kTicketSprites[i - kFieldIcons]);
        icon.set_active(false);
        d.img_drop_item[static_cast<std::size_t>(i)] = &icon;
    }
    return d;
}

}  // namespace game
