#pragma once
// The item model: copies held and grades ever owned of every equipment kind, the equipped grade
// of each, and the supply and food stocks, all kept in the store under the "cnt_", "has_", "e_",
// "supply<k>_cnt" and "food<k>_cnt" keys. Every feature that grants, consumes, shows or uses items
// goes through here, so no one else spells those keys or the kinds' ranges.
//
// Kinds are the item window's tab numbers: 1 helmet, 2 vest, 3 gun, 4 glove, 5 boots, 6 supply,
// 7 food, 8 knife, 9 pistol. Grades count from 1, weakest first.
//
//   items::grant(3, 12);                        // one gun of grade 12, now owned
//   if (items::combine(3, 12) == items::Combine::combined) ...
//   int g = items::equipped_grade(4);           // 1 to 30 whatever the store holds
//
// A corrupt store never makes a reader index past a table: counts read below 0 as 0, and the
// equipped grade is held to the kind's grades.
#include <cstdint>
#include <optional>
#include <string>

#include "common/data/loader.hpp"
#include "common/keys/key.hpp"

namespace game::items {

inline constexpr int kKindCount = 9;
inline constexpr int kSupply = 6;
inline constexpr int kFood = 7;
inline constexpr int kSupplyTypes = 10;
inline constexpr int kFoodTypes = 9;
// Copies that combine into one of the next grade.
inline constexpr int kCombineCopies = 5;

// The kind's word inside the keys, for the seven equipment kinds (1 to 5, 8, 9).
std::optional<keys::Kind> equipment_kind(int kind);
inline bool is_equipment(int kind) { return equipment_kind(kind).has_value(); }
// The item window's row count of an equipment kind, crafted grades included (helmet, knife and
// pistol 38, gun 48, the rest 30); 0 for any other kind.
int top_grade(int kind);
// The highest grade that drawing and combining reach (30; gun 40); 0 for any other kind. A grade
// combines while it is below this.
int combine_limit(int kind);
// A grade that only crafting makes: it carries an owned flag, never copies.
bool crafted(int kind, int grade);
// The supply (10) or food (9) types; 0 for any other kind.
int type_count(int kind);

// ---- reads ----

// Copies of a grade held ("cnt_"), never below 0.
std::int32_t copies(int kind, int grade);
// The grade was ever obtained ("has_" 1 or more).
bool owned(int kind, int grade);
// The equipped grade - 1 ("e_"), held to 0 .. top_grade - 1; 0 for a kind without equipment.
int equipped_index(int kind);
inline int equipped_grade(int kind) { return equipped_index(kind) + 1; }
// Supplies or foods of type k held, never below 0; 0 for a type out of range.
std::int32_t stock(int kind, int type);

// ---- writes (none of them saves the store; callers save when their step is done) ----

// One more copy of a grade (or one more of a supply or food type) and the grade owned. False,
// nothing written, for a kind, grade or type the model has no key for, or a crafted grade.
bool grant(int kind, int grade_or_type, int amount = 1);
// One copy of a grade given up (the collection register); the owned flag and the equipped grade
// stay. False, nothing written, when no copy is held.
bool consume(int kind, int grade);
// Marks a crafted or any other grade owned without a copy.
bool mark_owned(int kind, int grade);

enum class Equip { not_equipment, not_owned, equipped };
// Equips an owned grade: "e_" = grade - 1.
Equip equip(int kind, int grade);

enum class Combine { not_equipment, too_few, at_limit, combined };
// Every full group of five copies of `grade` becomes one copy of grade + 1, which is then owned:
// 14 copies leave 4 and add 2. Fewer than five: too_few; at or above the combine limit: at_limit;
// nothing written in either case.
Combine combine(int kind, int grade);

// ---- texts ----

// The list row's stat text of a grade: the kind's label and the cell of its column in row
// grade - 1 of `table` as big-number text ("기본 공격력 \n+1만 2346%"); the glove's shots per
// second. A missing row reads as 0.
std::string stat_text(int kind, int grade, const data::item_table_edit& table);
// The glove's shots per second by grade, entry grade - 1 ("1.4" ... "8.4"); empty outside 1-30.
std::string_view glove_speed(int grade);

}  // namespace game::items
