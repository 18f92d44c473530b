/*
 * Turns the opponent record held by game_pvp into a firing interval and one rolled hit. Two tables
 * say which record values matter and which store key each stands for: kLists for the string lists,
 * int_inputs for the plain numbers. opponent_values flattens both into key and value pairs, and
 * setSpec loads these into the reduced damage chains before asking them for the speed and the
 * roll. Nothing is kept between calls on this side, so a changed record takes effect at the next
 * setSpec.
 */
#include "game/modes/pvp_usr_spec_manager.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/account/login_record.hpp"
#include "common/keys/all.hpp"
#include "game/collection/collection.hpp"
#include "game/modes/game_pvp.hpp"

namespace game {

namespace {

using keys::Kind;

// A list of the record and the entries the roll reads of it; entry j carries the store key that
// the login record's layout gives entry j of that field.
struct ListInput {
    // The list is a pointer to member, so one table serves whichever record is current. The index
    // `field` must exist in the login layout, and `from` and `to` are both inclusive.
    std::vector<std::string> game_pvp::*list;
    std::size_t field;
    std::size_t from, to;
};
// The first row reads entries 3 to 6 of pvp_usrSupply, four values, under the keys of layout field
// 7. List and field number must stay paired, or values land under another field's keys.
constexpr ListInput kLists[] = {
    {&game_pvp::pvp_usrSupply, 7, 3, 6},    {&game_pvp::pvp_usrEnhence, 8, 0, 6},
    {&game_pvp::pvp_usrEnhence2, 49, 0, 1}, {&game_pvp::pvp_usrFood, 53, 0, 8},
    {&game_pvp::pvp_usrPackage, 14, 1, 2},  {&game_pvp::pvp_usrOrder, 26, 0, 9},
    {&game_pvp::pvp_usrOrder2, 55, 0, 4},   {&game_pvp::pvp_usr_Bullet, 67, 0, 4},
    {&game_pvp::pvp_usrParch, 62, 0, 18},
};

// Holds its key as an owned string, because opponent_values hands out views of it.
struct IntInput {
    int game_pvp::*value;
    std::string key;
};

// Built once on first use and not changed afterwards, so the views taken of its keys stay valid
// for the rest of the program's normal run.
const std::vector<IntInput>& int_inputs() {
    static const std::vector<IntInput> inputs = [] {
        auto name = [](const auto& k) { return std::string(k.name()); };
        using g = game_pvp;
        // The enhancement member without a number is tier 1, so pvp_usr_gun_enhence pairs with
        // tier(Kind::gun, 1). The hand has an equipped row but no tier rows.
        return std::vector<IntInput>{
            {&g::pvp_usr_e_gun, name(keys::equipped(Kind::gun))},
            {&g::pvp_usr_e_jjokki, name(keys::equipped(Kind::jjokki))},
            {&g::pvp_usr_e_helmet, name(keys::equipped(Kind::helmet))},
            {&g::pvp_usr_e_hand, name(keys::equipped(Kind::hand))},
            {&g::pvp_usr_e_knife, name(keys::equipped(Kind::knife))},
            {&g::pvp_usr_ability_atk, name(keys::ability_atk)},
            {&g::pvp_usr_ability_cri, name(keys::ability_cri)},
            {&g::pvp_usr_ability_pass, name(keys::ability_pass)},
            {&g::pvp_usr_ability_head, name(keys::ability_head)},
            {&g::pvp_usr_ability_super, name(keys::ability_super)},
            {&g::pvp_usr_ability_atk2, name(keys::ability_atk2)},
            {&g::pvp_usr_ability_cri2, name(keys::ability_cri2)},
            {&g::pvp_usr_ability_pass2, name(keys::ability_pass2)},
            {&g::pvp_usr_ability_head2, name(keys::ability_head2)},
            {&g::pvp_usr_ability_super2, name(keys::ability_super2)},
            {&g::pvp_usr_gun_enhence, name(keys::tier(Kind::gun, 1))},
            {&g::pvp_usr_gun_enhence2, name(keys::tier(Kind::gun, 2))},
            {&g::pvp_usr_gun_enhence3, name(keys::tier(Kind::gun, 3))},
            {&g::pvp_usr_gun_enhence4, name(keys::tier(Kind::gun, 4))},
            {&g::pvp_usr_jjokki_enhence, name(keys::tier(Kind::jjokki, 1))},
            {&g::pvp_usr_jjokki_enhence2, name(keys::tier(Kind::jjokki, 2))},
            {&g::pvp_usr_jjokki_enhence3, name(keys::tier(Kind::jjokki, 3))},
            {&g::pvp_usr_jjokki_enhence4, name(keys::tier(Kind::jjokki, 4))},
            {&g::pvp_usr_helmet_enhence, name(keys::tier(Kind::helmet, 1))},
            {&g::pvp_usr_helmet_enhence2, name(keys::tier(Kind::helmet, 2))},
            {&g::pvp_usr_helmet_enhence3, name(keys::tier(Kind::helmet, 3))},
            {&g::pvp_usr_helmet_enhence4, name(keys::tier(Kind::helmet, 4))},
            {&g::pvp_usr_knife_enhence, name(keys::tier(Kind::knife, 1))},
            {&g::pvp_usr_knife_enhence2, name(keys::tier(Kind::knife, 2))},
            {&g::pvp_usr_knife_enhence3, name(keys::tier(Kind::knife, 3))},
            {&g::pvp_usr_knife_enhence4, name(keys::tier(Kind::knife, 4))},
            {&g::pvp_usr_item_enhence3, name(keys::item_enhence3)},
            {&g::pvp_usr_jjambab_lv, name(keys::jjambab_lv)},
            {&g::pvp_usr_jjam_tiger, name(keys::jjam_tiger)},
            {&g::pvp_usrJjam_tiger2, name(keys::jjam_tiger2)},
            {&g::pvp_usrJjam_tiger3, name(keys::jjam_tiger3)},
            {&g::pvp_usrJjam_tiger4, name(keys::jjam_tiger4)},
            {&g::pvp_usr_char_lv, name(keys::char_lv)},
        };
    }();
    return inputs;
}

// The opponent's values by store key; an entry that is missing or no number reads as 0.
std::vector<std::pair<std::string_view, std::int32_t>> opponent_values(const game_pvp& pvp) {
    std::vector<std::pair<std::string_view, std::int32_t>> out;
    const auto& layout = rules::login_fields();
    for (const ListInput& in : kLists) {
        const std::vector<std::string>& list = pvp.*in.list;
        const auto& names = layout[in.field].keys;
        // Stops at whichever ends first, the row's range or the layout's keys. With the range 3 to
        // 6, at least seven keys and a list of five entries, entries 3 and 4 are parsed while 5
        // and 6 are still sent, as 0.
        for (std::size_t j = in.from; j <= in.to && j < names.size(); ++j) {
            std::int32_t v = j < list.size() ? rules::parse_int32(list[j]).value_or(0) : 0;
            out.emplace_back(names[j], v);
        }
    }
    for (const IntInput& in : int_inputs()) out.emplace_back(in.key, pvp.*in.value);
    return out;
}

}  // namespace

// The members point into the shared data tables instead of copying them, so those tables must
// outlive this component.
pvp_usr_spec_manager::pvp_usr_spec_manager()
    : en_table(&data::tables().enhence),
      itemTb_edit(&data::tables().item_table_edit),
      exl_supply(&data::tables().item_supply),
      exl_level(&data::tables().exl_level) {}

void pvp_usr_spec_manager::start() {
    if (auto* c = collection::Instance()) c->setCollectAttr();
}

void pvp_usr_spec_manager::setSpec() {
    const game_pvp* pvp = game_pvp::Instance();
    // Loading comes first because both the speed and the roll work on what chains_ holds. Without
    // a duel an empty set is loaded, which replaces the previous opponent's values.
    chains_.load(pvp ? opponent_values(*pvp) : std::vector<std::pair<std::string_view, std::int32_t>>{});
    const spec_manager::Reduced::Tables t{itemTb_edit, en_table, exl_supply, exl_level, foodbf};
    speed = chains_.speed(t, itme4_speed_float);
    criticalStep = chains_.roll(t, power);
    // True for each nonzero step, so a penetration (2) or a head-shot (3) sets it just as a plain
    // critical (1) does.
    isCritical = criticalStep != 0;
}

}  // namespace game
