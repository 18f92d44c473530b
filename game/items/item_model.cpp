/*
 * Maps an item kind and a grade or type to store keys, and does all reading and writing of items
 * through them. Each function first resolves the kind, to a supply or food key or to an equipment
 * word, and checks the range, so a bad argument ends in 0, false or a refusal before a key is
 * built. Reads correct out-of-range stored values without writing them back, while writes that add
 * to a count first repair a negative one. State lives in the store, apart from the flags that
 * limit logging.
 */
#include "game/items/item_model.hpp"

#include <algorithm>
#include <array>

#include "common/data/cell.hpp"
#include "engine/base/log.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"

namespace game::items {

namespace {

using keys::Kind;

constexpr std::array<std::string_view, 30> kGloveSpeed = {
    "1.4", "1.5", "1.6", "1.7", "1.8", "2",   "2.2", "2.5", "2.8", "2.9", "3",   "3.1", "3.3", "3.6", "3.9",
    "4",   "4.2", "4.3", "4.6", "4.8", "5",   "5.3", "5.6", "5.9", "6.3", "6.7", "7.2", "7.6", "8.0", "8.4"};

// top_grade() is 0 for supplies, foods and unknown kinds, so no grade of theirs passes.
bool in_grades(int kind, int grade) { return grade >= 1 && grade <= top_grade(kind); }

// The store's value, or 0 for a corrupt negative one.
std::int32_t non_negative(const keys::Key<std::int32_t>& k) { return std::max(0, store::get(k)); }

// type_count() is 0 for any kind but supply and food, so equipment falls out at the range check
// and the last line has just two kinds to tell apart.
std::optional<keys::Key<std::int32_t>> stock_key(int kind, int type) {
    if (type < 1 || type > type_count(kind)) return std::nullopt;
    return kind == kSupply ? keys::supply_cnt(type) : keys::food_cnt(type);
}

// The label before the value of each kind's stat text, and its column.
struct StatLabel {
    const char* head;
    // A pointer to member, so stat_text() can read the right column from whichever row it finds.
    double data::row::item_table_edit::*column;
};
std::optional<StatLabel> stat_label(Kind k) {
    using R = data::row::item_table_edit;
    switch (k) {
        case Kind::helmet:
            return StatLabel{"관통 데미지 \n+", &R::helmet};
        case Kind::jjokki:
            return StatLabel{"치명타 데미지 \n+", &R::jjokki};
        case Kind::gun:
            return StatLabel{"기본 공격력 \n+", &R::gun};
        case Kind::foot:
            return StatLabel{"골드 획득량 \n+", &R::foot};
        case Kind::knife:
            return StatLabel{"슈퍼 공격력 \n+", &R::knife};
        case Kind::small_gun:
            return StatLabel{"헤드샷 공격력 \n+", &R::small_gun};
        case Kind::hand:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<keys::Kind> equipment_kind(int kind) {
    switch (kind) {
        case 1:
            return Kind::helmet;
        case 2:
            return Kind::jjokki;
        case 3:
            return Kind::gun;
        case 4:
            return Kind::hand;
        case 5:
            return Kind::foot;
        case 8:
            return Kind::knife;
        case 9:
            return Kind::small_gun;
        default:
            return std::nullopt;
    }
}

int top_grade(int kind) {
    switch (kind) {
        case 1:
        case 8:
        case 9:
            return 38;
        case 3:
            return 48;
        case 2:
        case 4:
        case 5:
            return 30;
        default:
            return 0;
    }
}

// Must stay at or below top_grade(), because combine() writes grade + 1 without a range check of
// its own.
int combine_limit(int kind) {
    if (!is_equipment(kind)) return 0;
    return kind == 3 ? 40 : 30;
}

bool crafted(int kind, int grade) { return in_grades(kind, grade) && grade > combine_limit(kind); }

int type_count(int kind) { return kind == kSupply ? kSupplyTypes : kind == kFood ? kFoodTypes : 0; }

std::int32_t copies(int kind, int grade) {
    auto k = equipment_kind(kind);
    return k && in_grades(kind, grade) ? non_negative(keys::cnt(*k, grade)) : 0;
}

bool owned(int kind, int grade) {
    auto k = equipment_kind(kind);
    return k && in_grades(kind, grade) && store::get(keys::has(*k, grade)) >= 1;
}

int equipped_index(int kind) {
    auto k = equipment_kind(kind);
    if (!k) return 0;
    const std::int32_t stored = store::get(keys::equipped(*k));
    // The index counts from 0, hence top_grade - 1: a helmet value of 45 reads as 37 and -2 reads
    // as 0. The store keeps the bad value.
    const int used = std::clamp(stored, 0, top_grade(kind) - 1);
    if (used != stored) {
        // Logged once per kind: the paper doll and the damage model read it every frame.
        static std::array<bool, kKindCount + 1> logged{};
        if (!logged[static_cast<std::size_t>(kind)]) {
            logged[static_cast<std::size_t>(kind)] = true;
            engine::log("items: \"" + std::string(keys::equipped(*k).name()) + "\" holds " +
                        std::to_string(stored) + ", read as " + std::to_string(used));
        }
    }
    return used;
}

std::int32_t stock(int kind, int type) {
    auto k = stock_key(kind, type);
    return k ? non_negative(*k) : 0;
}

bool grant(int kind, int grade_or_type, int amount) {
    if (amount <= 0) return false;
    // Supplies and foods are tried first; an empty key means the kind may be equipment, or a type
    // out of range, which the equipment test below then refuses.
    if (auto s = stock_key(kind, grade_or_type)) {
        // The count is lifted to 0 before the add, so a stored -3 with 2 granted ends as 2 and not
        // -1.
        store::set(*s, non_negative(*s));
        store::add(*s, amount);
        return true;
    }
    auto k = equipment_kind(kind);
    if (!k || !in_grades(kind, grade_or_type) || crafted(kind, grade_or_type)) return false;
    const auto cnt = keys::cnt(*k, grade_or_type);
    store::set(cnt, non_negative(cnt));
    store::add(cnt, amount);
    store::set(keys::has(*k, grade_or_type), 1);
    return true;
}

bool consume(int kind, int grade) {
    const std::int32_t c = copies(kind, grade);
    if (c <= 0) return false;
    // The dereference holds because copies() returns 0 for a kind without equipment, which has
    // already returned above.
    store::set(keys::cnt(*equipment_kind(kind), grade), c - 1);
    return true;
}

bool mark_owned(int kind, int grade) {
    auto k = equipment_kind(kind);
    if (!k || !in_grades(kind, grade)) return false;
    store::set(keys::has(*k, grade), 1);
    return true;
}

Equip equip(int kind, int grade) {
    auto k = equipment_kind(kind);
    if (!k) return Equip::not_equipment;
    // owned() also checks the grade's range, so the index written below stays within the kind's
    // grades. Holding a copy is not needed, just the owned flag.
    if (!owned(kind, grade)) return Equip::not_owned;
    store::set(keys::equipped(*k), grade - 1);
    return Equip::equipped;
}

Combine combine(int kind, int grade) {
    auto k = equipment_kind(kind);
    if (!k) return Combine::not_equipment;
    const std::int32_t c = copies(kind, grade);
    // Tested before the limit, so a top grade with 3 copies answers too_few, not at_limit. A grade
    // out of range has 0 copies and ends here too.
    if (c < kCombineCopies) return Combine::too_few;
    if (grade >= combine_limit(kind)) return Combine::at_limit;
    const auto next = keys::cnt(*k, grade + 1);
    // Both results come from c, read before any write: 14 copies leave 14 % 5 = 4 here and add 14
    // / 5 = 2 to the next grade.
    store::set(keys::cnt(*k, grade), c % kCombineCopies);
    store::set(next, non_negative(next));
    store::add(next, c / kCombineCopies);
    store::set(keys::has(*k, grade + 1), 1);
    return Combine::combined;
}

std::string_view glove_speed(int grade) {
    if (grade < 1 || grade > static_cast<int>(kGloveSpeed.size())) return {};
    return kGloveSpeed[static_cast<std::size_t>(grade - 1)];
}

std::string stat_text(int kind, int grade, const data::item_table_edit& table) {
    auto k = equipment_kind(kind);
    if (!k) return {};
    // The glove has to leave here: stat_label() has no entry for it, and the label is dereferenced
    // below without a test.
    if (*k == Kind::hand) return "초당 " + std::string(glove_speed(grade)) + "발";
    const auto label = stat_label(*k);
    const auto* row = table.find(0, grade - 1);
    const engine::BigInt value = row ? data::to_big(row->*(label->column)) : engine::BigInt(0);
    return label->head + numToStr::format(value) + "%";
}

}  // namespace game::items
