/*
 * Defines the in-memory shape of the game's spreadsheet data. Each row struct pairs its fields
 * with a static columns() list that gives every field's header name, cell type and byte offset, so
 * generic code can fill or walk a row without knowing its type. A macro then wraps each row type
 * in a table struct that inherits the sheet storage and the bounds-checked row access from Table,
 * and passes on its own name as text. Tables holds one of each, and for_each visits them in turn,
 * which lets a whole-set operation be written once as a generic callable.
 */
#pragma once
// The 27 spreadsheet tables of the game's data. Each table type holds `sheets`, a list of
// `Sheet` {`name`, `list` of `Param`}; a `Param` is one row with the table's columns as fields,
// in the data's column order. The rows are loaded once from assets/tables (loader.hpp) and are
// read-only afterwards; components reach them through tables().
//
//   const auto& hp = game::data::tables().monster_hp.row(step - 1);   // sheet 0, bounds-checked
//   engine::BigInt gold = game::data::to_big(hp.gold);                // cell.hpp
#include <span>
#include <string>
#include <utility>

#include "common/data/table.hpp"

namespace game::data {

// Row types, one per table, named after it.
namespace row {

// A row is a plain aggregate of fields plus a description of them. The zero initialisers matter
// when a row is declared without braces: a number without one would then hold an indeterminate
// value.
struct stage_info {
    int stage = 0;
    std::string name;
    // This is a function, not a static constexpr data member, because offsetof and decltype(P::F)
    // need the finished type. Inside a member function body the struct counts as complete; in a
    // static member's initialiser within the class it does not.
    static std::span<const Column> columns() {
        using P = stage_info;
        // The macro reads the alias P, so P must name this very struct; a wrong alias with the
        // same field names would compile and yield offsets of another type. Here stage becomes
        // {"stage", i32, 0}. With a 4-byte int and an 8-aligned std::string, name becomes {"name",
        // text, 8}, the 4 bytes between being padding.
        static constexpr Column c[] = {IDLEFIRE_COLUMN(stage), IDLEFIRE_COLUMN(name)};
        // The array converts to a span that only points at it. Because c is static it outlives the
        // call, so callers may keep the span; with a local array it would dangle.
        return c;
    }
};

// Whole-number columns come in two cell types here: the item levels are int, while coll_no and no
// are double. The field's type alone picks the CellType, so changing a field from int to double
// also changes how its cells are described to the loader.
struct collection_table {
    double coll_no = 0;
    double no = 0;
    std::string str_effect;
    double effect = 0;
    std::string att;
    int item1_lv = 0;
    int item2_lv = 0;
    int item3_lv = 0;
    int item4_lv = 0;
    int item5_lv = 0;
    std::string kind;
    double max = 0;
    std::string kind_name;
    static std::span<const Column> columns() {
        using P = collection_table;
        // The entries follow the order of the fields, which is the order of the CSV header. A
        // field added to the struct but not listed here still compiles, yet stays at its default
        // because nothing describes it as a column.
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(coll_no),  IDLEFIRE_COLUMN(no),       IDLEFIRE_COLUMN(str_effect),
            IDLEFIRE_COLUMN(effect),   IDLEFIRE_COLUMN(att),      IDLEFIRE_COLUMN(item1_lv),
            IDLEFIRE_COLUMN(item2_lv), IDLEFIRE_COLUMN(item3_lv), IDLEFIRE_COLUMN(item4_lv),
            IDLEFIRE_COLUMN(item5_lv), IDLEFIRE_COLUMN(kind),     IDLEFIRE_COLUMN(max),
            IDLEFIRE_COLUMN(kind_name)};
        return c;
    }
};

// Float and double columns are mixed, and the choice shows in the values: a cri of 0.1 is held as
// a float and widens to about 0.1000000015, which does not equal the double 0.1. Comparing it with
// the double cri of enhence_table can therefore fail for the same cell text.
struct enhence {
    double step = 0;
    double atk = 0;
    float cri = 0;
    double pass = 0;
    double head = 0;
    float cri_pro = 0;
    float pass_pro = 0;
    float head_pro = 0;
    double price_atk = 0;
    double price_cri = 0;
    double price_pass = 0;
    double price_head = 0;
    double price_cri_pro = 0;
    double price_pass_pro = 0;
    double price_head_pro = 0;
    float pro_atk = 0;
    float pro_cri = 0;
    float pro_pass = 0;
    float pro_head = 0;
    float pro_cri_pro = 0;
    float pro_pass_pro = 0;
    float pro_head_pro = 0;
    std::string enhence_name;
    // These four columns come after enhence_name and have no counterpart in enhence_table, so code
    // written for both row types cannot use them. C++ does not reserve the word super, so it is an
    // ordinary field name.
    double super = 0;
    double super_pro = 0;
    double price_super = 0;
    double price_super_pro = 0;
    static std::span<const Column> columns() {
        using P = enhence;
        // Offsets must come from offsetof, not from adding up field sizes. With 8-byte aligned
        // doubles, step is at 0, atk at 8 and the float cri at 16, but pass starts at 24, not 20,
        // because of the padding after cri.
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step),
                                       IDLEFIRE_COLUMN(atk),
                                       IDLEFIRE_COLUMN(cri),
                                       IDLEFIRE_COLUMN(pass),
                                       IDLEFIRE_COLUMN(head),
                                       IDLEFIRE_COLUMN(cri_pro),
                                       IDLEFIRE_COLUMN(pass_pro),
                                       IDLEFIRE_COLUMN(head_pro),
                                       IDLEFIRE_COLUMN(price_atk),
                                       IDLEFIRE_COLUMN(price_cri),
                                       IDLEFIRE_COLUMN(price_pass),
                                       IDLEFIRE_COLUMN(price_head),
                                       IDLEFIRE_COLUMN(price_cri_pro),
                                       IDLEFIRE_COLUMN(price_pass_pro),
                                       IDLEFIRE_COLUMN(price_head_pro),
                                       IDLEFIRE_COLUMN(pro_atk),
                                       IDLEFIRE_COLUMN(pro_cri),
                                       IDLEFIRE_COLUMN(pro_pass),
                                       IDLEFIRE_COLUMN(pro_head),
                                       IDLEFIRE_COLUMN(pro_cri_pro),
                                       IDLEFIRE_COLUMN(pro_pass_pro),
                                       IDLEFIRE_COLUMN(pro_head_pro),
                                       IDLEFIRE_COLUMN(enhence_name),
                                       IDLEFIRE_COLUMN(super),
                                       IDLEFIRE_COLUMN(super_pro),
                                       IDLEFIRE_COLUMN(price_super),
                                       IDLEFIRE_COLUMN(price_super_pro)};
        return c;
    }
};

// Shares its first 23 column names and their order with enhence, but cri is a double here and a
// float there. The two structs are unrelated types with their own column lists, so a change to one
// does not reach the other.
struct enhence_table {
    double step = 0;
    double atk = 0;
    double cri = 0;
    double pass = 0;
    double head = 0;
    float cri_pro = 0;
    float pass_pro = 0;
    float head_pro = 0;
    double price_atk = 0;
    double price_cri = 0;
    double price_pass = 0;
    double price_head = 0;
    double price_cri_pro = 0;
    double price_pass_pro = 0;
    double price_head_pro = 0;
    float pro_atk = 0;
    float pro_cri = 0;
    float pro_pass = 0;
    float pro_head = 0;
    float pro_cri_pro = 0;
    float pro_pass_pro = 0;
    float pro_head_pro = 0;
    std::string enhence_name;
    static std::span<const Column> columns() {
        using P = enhence_table;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step),
                                       IDLEFIRE_COLUMN(atk),
                                       IDLEFIRE_COLUMN(cri),
                                       IDLEFIRE_COLUMN(pass),
                                       IDLEFIRE_COLUMN(head),
                                       IDLEFIRE_COLUMN(cri_pro),
                                       IDLEFIRE_COLUMN(pass_pro),
                                       IDLEFIRE_COLUMN(head_pro),
                                       IDLEFIRE_COLUMN(price_atk),
                                       IDLEFIRE_COLUMN(price_cri),
                                       IDLEFIRE_COLUMN(price_pass),
                                       IDLEFIRE_COLUMN(price_head),
                                       IDLEFIRE_COLUMN(price_cri_pro),
                                       IDLEFIRE_COLUMN(price_pass_pro),
                                       IDLEFIRE_COLUMN(price_head_pro),
                                       IDLEFIRE_COLUMN(pro_atk),
                                       IDLEFIRE_COLUMN(pro_cri),
                                       IDLEFIRE_COLUMN(pro_pass),
                                       IDLEFIRE_COLUMN(pro_head),
                                       IDLEFIRE_COLUMN(pro_cri_pro),
                                       IDLEFIRE_COLUMN(pro_pass_pro),
                                       IDLEFIRE_COLUMN(pro_head_pro),
                                       IDLEFIRE_COLUMN(enhence_name)};
        return c;
    }
};

// The day cell is data, not an index: row() picks a row by its position from 0 and does not look
// at what the row holds.
struct exl_attend_rwd {
    double day = 0;
    double rwd = 0;
    static std::span<const Column> columns() {
        using P = exl_attend_rwd;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(day), IDLEFIRE_COLUMN(rwd)};
        return c;
    }
};

// The unit is a text cell separate from count, and nothing in this type ties the two together or
// converts between units.
struct exl_guide_quest {
    double step = 0;
    std::string contents;
    double count = 0;
    double reward = 0;
    std::string unit;
    static std::span<const Column> columns() {
        using P = exl_guide_quest;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step), IDLEFIRE_COLUMN(contents),
                                       IDLEFIRE_COLUMN(count), IDLEFIRE_COLUMN(reward),
                                       IDLEFIRE_COLUMN(unit)};
        return c;
    }
};

// A reader that goes from a level to a row has to allow for the base. If the first row holds lv 1,
// level 1 is row(0) and level 5 is row(4).
struct exl_jjambab_lv {
    double lv = 0;
    double gold = 0;
    static std::span<const Column> columns() {
        using P = exl_jjambab_lv;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(lv), IDLEFIRE_COLUMN(gold)};
        return c;
    }
};

// Has the same column names and order as Entity_Sheet1, but level and rwd are int here and double
// there. A cell such as 2.5 or a value beyond the int range fits only the other type.
struct exl_level {
    int level = 0;
    std::string condition;
    std::string effect_name;
    double effect = 0;
    double con1 = 0;
    double con2 = 0;
    std::string rwd_name;
    int rwd = 0;
    std::string rwd_type;
    static std::span<const Column> columns() {
        using P = exl_level;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(level),    IDLEFIRE_COLUMN(condition), IDLEFIRE_COLUMN(effect_name),
            IDLEFIRE_COLUMN(effect),   IDLEFIRE_COLUMN(con1),      IDLEFIRE_COLUMN(con2),
            IDLEFIRE_COLUMN(rwd_name), IDLEFIRE_COLUMN(rwd),       IDLEFIRE_COLUMN(rwd_type)};
        return c;
    }
};

// Close to package_excel but not interchangeable: this type has service_mile where that one has
// mile_ruby, and it adds ability as the last column.
struct exl_package {
    double step = 0;
    std::string icon_name;
    std::string title_name;
    double effect_atk = 0;
    double effect_gold = 0;
    double service_ruby = 0;
    double service_mile = 0;
    double price = 0;
    double ability = 0;
    static std::span<const Column> columns() {
        using P = exl_package;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step),         IDLEFIRE_COLUMN(icon_name),   IDLEFIRE_COLUMN(title_name),
            IDLEFIRE_COLUMN(effect_atk),   IDLEFIRE_COLUMN(effect_gold), IDLEFIRE_COLUMN(service_ruby),
            IDLEFIRE_COLUMN(service_mile), IDLEFIRE_COLUMN(price),       IDLEFIRE_COLUMN(ability)};
        return c;
    }
};

// The first eight names match those of enhence, but the numbers are all double here, including the
// ones that end in _pro. Column types belong to the row type, not to the column name.
struct exl_rwd_ruby {
    double step = 0;
    double atk = 0;
    double cri = 0;
    double pass = 0;
    double head = 0;
    double cri_pro = 0;
    double pass_pro = 0;
    double head_pro = 0;
    double pvp_win = 0;
    std::string mission_name;
    double mission_rwd = 0;
    double super = 0;
    double super_pro = 0;
    static std::span<const Column> columns() {
        using P = exl_rwd_ruby;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step),         IDLEFIRE_COLUMN(atk),         IDLEFIRE_COLUMN(cri),
            IDLEFIRE_COLUMN(pass),         IDLEFIRE_COLUMN(head),        IDLEFIRE_COLUMN(cri_pro),
            IDLEFIRE_COLUMN(pass_pro),     IDLEFIRE_COLUMN(head_pro),    IDLEFIRE_COLUMN(pvp_win),
            IDLEFIRE_COLUMN(mission_name), IDLEFIRE_COLUMN(mission_rwd), IDLEFIRE_COLUMN(super),
            IDLEFIRE_COLUMN(super_pro)};
        return c;
    }
};

// The column is sub_stage here but substage in monster_hp and Entity_drop_item. Names are matched
// as spelled, so neither form can stand in for the other in a header.
struct exl_stage_drop_info {
    double stage = 0;
    double sub_stage = 0;
    std::string str_drop_item;
    double drop_item = 0;
    std::string drop_kind;
    static std::span<const Column> columns() {
        using P = exl_stage_drop_info;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(stage), IDLEFIRE_COLUMN(sub_stage),
                                       IDLEFIRE_COLUMN(str_drop_item), IDLEFIRE_COLUMN(drop_item),
                                       IDLEFIRE_COLUMN(drop_kind)};
        return c;
    }
};

struct exp_table {
    double lv = 0;
    double min_exp = 0;
    double max_exp = 0;
    static std::span<const Column> columns() {
        using P = exp_table;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(lv), IDLEFIRE_COLUMN(min_exp),
                                       IDLEFIRE_COLUMN(max_exp)};
        return c;
    }
};

// effect_ is a text column of its own beside the number effect. The macro turns the field name
// into the column name, underscore included, so a mix-up between the two would swap a number and a
// text.
struct hoonjang {
    double num = 0;
    std::string name;
    std::string effect_name;
    double effect = 0;
    double type = 0;
    std::string effect_;
    static std::span<const Column> columns() {
        using P = hoonjang;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(num),         IDLEFIRE_COLUMN(name),
                                       IDLEFIRE_COLUMN(effect_name), IDLEFIRE_COLUMN(effect),
                                       IDLEFIRE_COLUMN(type),        IDLEFIRE_COLUMN(effect_)};
        return c;
    }
};

// lv is text although step and the item columns are numbers, so a reader has to parse it before
// doing arithmetic. On the blank row that Table::row() returns for a bad index it is empty, not
// "0".
struct item_collect {
    double step = 0;
    std::string lv;
    std::string effect_name;
    double effect = 0;
    std::string type;
    double item1 = 0;
    double item2 = 0;
    double item3 = 0;
    double item4 = 0;
    double item5 = 0;
    double item6 = 0;
    double item_need_cnt = 0;
    static std::span<const Column> columns() {
        using P = item_collect;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step),   IDLEFIRE_COLUMN(lv),    IDLEFIRE_COLUMN(effect_name),
            IDLEFIRE_COLUMN(effect), IDLEFIRE_COLUMN(type),  IDLEFIRE_COLUMN(item1),
            IDLEFIRE_COLUMN(item2),  IDLEFIRE_COLUMN(item3), IDLEFIRE_COLUMN(item4),
            IDLEFIRE_COLUMN(item5),  IDLEFIRE_COLUMN(item6), IDLEFIRE_COLUMN(item_need_cnt)};
        return c;
    }
};

// The spelling of pieace is part of the data format, since the field name becomes the column name.
// Renaming the field means renaming the column in the CSV header as well.
struct item_lv3 {
    double lv = 0;
    double gold = 0;
    std::string unit;
    double stone = 0;
    double pieace = 0;
    double atk = 0;
    static std::span<const Column> columns() {
        using P = item_lv3;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(lv),    IDLEFIRE_COLUMN(gold),   IDLEFIRE_COLUMN(unit),
                                       IDLEFIRE_COLUMN(stone), IDLEFIRE_COLUMN(pieace), IDLEFIRE_COLUMN(atk)};
        return c;
    }
};

// str_effect and str_effect2 are independent text columns, and effect is the only number besides
// item_lv.
struct item_supply {
    double item_lv = 0;
    std::string name;
    std::string str_effect;
    double effect = 0;
    std::string str_name;
    std::string str_effect2;
    static std::span<const Column> columns() {
        using P = item_supply;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(item_lv),    IDLEFIRE_COLUMN(name),
                                       IDLEFIRE_COLUMN(str_effect), IDLEFIRE_COLUMN(effect),
                                       IDLEFIRE_COLUMN(str_name),   IDLEFIRE_COLUMN(str_effect2)};
        return c;
    }
};

struct item_table {
    double item_lv = 0;
    double helmet = 0;
    double jjokki = 0;
    double gun = 0;
    double hand = 0;
    double foot = 0;
    double knife = 0;
    static std::span<const Column> columns() {
        using P = item_table;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(item_lv), IDLEFIRE_COLUMN(helmet), IDLEFIRE_COLUMN(jjokki), IDLEFIRE_COLUMN(gun),
            IDLEFIRE_COLUMN(hand),    IDLEFIRE_COLUMN(foot),   IDLEFIRE_COLUMN(knife)};
        return c;
    }
};

// Has the columns of item_table in the same order, with small_gun added at the end.
struct item_table_edit {
    double item_lv = 0;
    double helmet = 0;
    double jjokki = 0;
    double gun = 0;
    double hand = 0;
    double foot = 0;
    double knife = 0;
    double small_gun = 0;
    static std::span<const Column> columns() {
        using P = item_table_edit;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(item_lv), IDLEFIRE_COLUMN(helmet),
                                       IDLEFIRE_COLUMN(jjokki),  IDLEFIRE_COLUMN(gun),
                                       IDLEFIRE_COLUMN(hand),    IDLEFIRE_COLUMN(foot),
                                       IDLEFIRE_COLUMN(knife),   IDLEFIRE_COLUMN(small_gun)};
        return c;
    }
};

// Every column is text, including step, ruby and pro, which are numbers in jerun1. The macro
// therefore marks all nine as text cells, and a reader that needs numbers must convert them and
// handle text that is not a number.
struct jerun {
    std::string step;
    std::string name;
    std::string sub_name;
    std::string item1;
    std::string item2;
    std::string item3;
    std::string item4;
    std::string ruby;
    std::string pro;
    static std::span<const Column> columns() {
        using P = jerun;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step),  IDLEFIRE_COLUMN(name),  IDLEFIRE_COLUMN(sub_name),
            IDLEFIRE_COLUMN(item1), IDLEFIRE_COLUMN(item2), IDLEFIRE_COLUMN(item3),
            IDLEFIRE_COLUMN(item4), IDLEFIRE_COLUMN(ruby),  IDLEFIRE_COLUMN(pro)};
        return c;
    }
};

// Same column names and order as jerun, but step, ruby and pro are double, so a blank row gives 0
// for them instead of empty text.
struct jerun1 {
    double step = 0;
    std::string name;
    std::string sub_name;
    std::string item1;
    std::string item2;
    std::string item3;
    std::string item4;
    double ruby = 0;
    double pro = 0;
    static std::span<const Column> columns() {
        using P = jerun1;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step),  IDLEFIRE_COLUMN(name),  IDLEFIRE_COLUMN(sub_name),
            IDLEFIRE_COLUMN(item1), IDLEFIRE_COLUMN(item2), IDLEFIRE_COLUMN(item3),
            IDLEFIRE_COLUMN(item4), IDLEFIRE_COLUMN(ruby),  IDLEFIRE_COLUMN(pro)};
        return c;
    }
};

// final_attak is a stored column, not computed from attak. An edit to one in the CSV leaves the
// other as it was.
struct lv_table {
    double lv = 0;
    double attak = 0;
    double final_attak = 0;
    static std::span<const Column> columns() {
        using P = lv_table;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(lv), IDLEFIRE_COLUMN(attak),
                                       IDLEFIRE_COLUMN(final_attak)};
        return c;
    }
};

// Readers look rows up by position, usually as row(step - 1): step 1 reads row 0. Step 0 asks for
// row -1, for which find() returns null, so row() logs it and gives a blank row with hp and gold
// 0. Code that divides by hp must allow for that.
struct monster_hp {
    double step = 0;
    double stage = 0;
    double substage = 0;
    double hp = 0;
    double boss_hp = 0;
    double exp = 0;
    double boss_exp = 0;
    double gold = 0;
    static std::span<const Column> columns() {
        using P = monster_hp;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step),     IDLEFIRE_COLUMN(stage),
                                       IDLEFIRE_COLUMN(substage), IDLEFIRE_COLUMN(hp),
                                       IDLEFIRE_COLUMN(boss_hp),  IDLEFIRE_COLUMN(exp),
                                       IDLEFIRE_COLUMN(boss_exp), IDLEFIRE_COLUMN(gold)};
        return c;
    }
};

struct Entity_Sheet1 {
    double level = 0;
    std::string condition;
    std::string effect_name;
    double effect = 0;
    double con1 = 0;
    double con2 = 0;
    std::string rwd_name;
    double rwd = 0;
    std::string rwd_type;
    static std::span<const Column> columns() {
        using P = Entity_Sheet1;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(level),    IDLEFIRE_COLUMN(condition), IDLEFIRE_COLUMN(effect_name),
            IDLEFIRE_COLUMN(effect),   IDLEFIRE_COLUMN(con1),      IDLEFIRE_COLUMN(con2),
            IDLEFIRE_COLUMN(rwd_name), IDLEFIRE_COLUMN(rwd),       IDLEFIRE_COLUMN(rwd_type)};
        return c;
    }
};

// kind and grade are doubles, and C++ does not accept a double as the subscript of a built-in
// array, so convert them to an integer first. That conversion drops the fraction: 2.9 becomes 2.
struct Entity_drop_item {
    double step = 0;
    double stage = 0;
    double substage = 0;
    double kind = 0;
    double grade = 0;
    static std::span<const Column> columns() {
        using P = Entity_drop_item;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step), IDLEFIRE_COLUMN(stage),
                                       IDLEFIRE_COLUMN(substage), IDLEFIRE_COLUMN(kind),
                                       IDLEFIRE_COLUMN(grade)};
        return c;
    }
};

// grade is text here, while Entity_drop_item has a numeric grade and Entity_top_data a numeric
// stg_grade, so the three cannot be compared directly.
struct Entity_exl_grade_mark {
    double step = 0;
    double rwd = 0;
    std::string contents;
    std::string grade;
    double con1 = 0;
    double con2 = 0;
    double con3 = 0;
    static std::span<const Column> columns() {
        using P = Entity_exl_grade_mark;
        static constexpr Column c[] = {
            IDLEFIRE_COLUMN(step), IDLEFIRE_COLUMN(rwd),  IDLEFIRE_COLUMN(contents), IDLEFIRE_COLUMN(grade),
            IDLEFIRE_COLUMN(con1), IDLEFIRE_COLUMN(con2), IDLEFIRE_COLUMN(con3)};
        return c;
    }
};

struct Entity_top_data {
    double step = 0;
    std::string rwd_type;
    std::string rwd_name;
    double rwd_count = 0;
    double stg_grade = 0;
    static std::span<const Column> columns() {
        using P = Entity_top_data;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step), IDLEFIRE_COLUMN(rwd_type),
                                       IDLEFIRE_COLUMN(rwd_name), IDLEFIRE_COLUMN(rwd_count),
                                       IDLEFIRE_COLUMN(stg_grade)};
        return c;
    }
};

// Ends at price and has no ability column; a template that serves both package row types must not
// touch ability, service_mile or mile_ruby without telling the types apart.
struct package_excel {
    double step = 0;
    std::string icon_name;
    std::string title_name;
    double effect_atk = 0;
    double effect_gold = 0;
    double service_ruby = 0;
    double mile_ruby = 0;
    double price = 0;
    static std::span<const Column> columns() {
        using P = package_excel;
        static constexpr Column c[] = {IDLEFIRE_COLUMN(step),        IDLEFIRE_COLUMN(icon_name),
                                       IDLEFIRE_COLUMN(title_name),  IDLEFIRE_COLUMN(effect_atk),
                                       IDLEFIRE_COLUMN(effect_gold), IDLEFIRE_COLUMN(service_ruby),
                                       IDLEFIRE_COLUMN(mile_ruby),   IDLEFIRE_COLUMN(price)};
        return c;
    }
};

}  // namespace row

// The table types. Each is named after its data folder (assets/tables/<name>/).
#define IDLEFIRE_TABLE(NAME)                \
    struct NAME : Table<row::NAME> {        \
        NAME() : Table<row::NAME>(#NAME) {} \
    }
// This line makes data::stage_info, derived from Table<row::stage_info> and built with the text
// "stage_info". Table keeps only a string_view of that text, which stays valid in copies because a
// string literal lives as long as the program. The inherited member function row() does not hide
// the namespace row, since a name before :: is looked up only among namespaces, types and
// templates.
IDLEFIRE_TABLE(stage_info);
IDLEFIRE_TABLE(collection_table);
IDLEFIRE_TABLE(enhence);
IDLEFIRE_TABLE(enhence_table);
IDLEFIRE_TABLE(exl_attend_rwd);
IDLEFIRE_TABLE(exl_guide_quest);
IDLEFIRE_TABLE(exl_jjambab_lv);
IDLEFIRE_TABLE(exl_level);
IDLEFIRE_TABLE(exl_package);
IDLEFIRE_TABLE(exl_rwd_ruby);
IDLEFIRE_TABLE(exl_stage_drop_info);
IDLEFIRE_TABLE(exp_table);
IDLEFIRE_TABLE(hoonjang);
IDLEFIRE_TABLE(item_collect);
IDLEFIRE_TABLE(item_lv3);
IDLEFIRE_TABLE(item_supply);
IDLEFIRE_TABLE(item_table);
IDLEFIRE_TABLE(item_table_edit);
IDLEFIRE_TABLE(jerun);
IDLEFIRE_TABLE(jerun1);
IDLEFIRE_TABLE(lv_table);
IDLEFIRE_TABLE(monster_hp);
IDLEFIRE_TABLE(Entity_Sheet1);
IDLEFIRE_TABLE(Entity_drop_item);
IDLEFIRE_TABLE(Entity_exl_grade_mark);
IDLEFIRE_TABLE(Entity_top_data);
// A new table needs four matching edits: a row type, a line in this list, a member in Tables and a
// call in for_each. The compiler does not notice a forgotten for_each call; that table would just
// be skipped by everything that visits the set.
IDLEFIRE_TABLE(package_excel);
#undef IDLEFIRE_TABLE

// All 27 tables, one of each, under the table's own name.
struct Tables {
    // The data:: prefix is needed because the member has the same name as its type. An unqualified
    // name would mean the type at first and the member afterwards within one class, which C++
    // forbids and some compilers reject.
    data::stage_info stage_info;
    data::collection_table collection_table;
    data::enhence enhence;
    data::enhence_table enhence_table;
    data::exl_attend_rwd exl_attend_rwd;
    data::exl_guide_quest exl_guide_quest;
    data::exl_jjambab_lv exl_jjambab_lv;
    data::exl_level exl_level;
    data::exl_package exl_package;
    data::exl_rwd_ruby exl_rwd_ruby;
    data::exl_stage_drop_info exl_stage_drop_info;
    data::exp_table exp_table;
    data::hoonjang hoonjang;
    data::item_collect item_collect;
    data::item_lv3 item_lv3;
    data::item_supply item_supply;
    data::item_table item_table;
    data::item_table_edit item_table_edit;
    data::jerun jerun;
    data::jerun1 jerun1;
    data::lv_table lv_table;
    data::monster_hp monster_hp;
    data::Entity_Sheet1 Entity_Sheet1;
    data::Entity_drop_item Entity_drop_item;
    data::Entity_exl_grade_mark Entity_exl_grade_mark;
    data::Entity_top_data Entity_top_data;
    data::package_excel package_excel;

    // Calls fn(table) for each of the 27, in the order above.
    template <class Fn>
    void for_each(Fn&& fn) {
        // The comma operator runs the calls strictly left to right, so the visiting order is
        // fixed. fn is called as an lvalue and not forwarded, since it is used again for the next
        // table and must not be moved from. It has to accept every table type, typically as a
        // generic lambda. Its results are dropped and the walk cannot stop early, so a visitor
        // that meets an error must remember it and do nothing in the later calls.
        fn(stage_info), fn(collection_table), fn(enhence), fn(enhence_table), fn(exl_attend_rwd),
            fn(exl_guide_quest), fn(exl_jjambab_lv), fn(exl_level), fn(exl_package), fn(exl_rwd_ruby),
            fn(exl_stage_drop_info), fn(exp_table), fn(hoonjang), fn(item_collect), fn(item_lv3),
            fn(item_supply), fn(item_table), fn(item_table_edit), fn(jerun), fn(jerun1), fn(lv_table),
            fn(monster_hp), fn(Entity_Sheet1), fn(Entity_drop_item), fn(Entity_exl_grade_mark),
            fn(Entity_top_data), fn(package_excel);
    }
    template <class Fn>
    void for_each(Fn&& fn) const {
        // Reuses the list above instead of repeating it. The cast removes const only to reach the
        // other overload; each table is made const again before fn sees it, so nothing is written
        // and the call is valid even on a Tables object that was defined const. The lambda holds
        // fn by reference, which is enough because the walk ends before this function returns.
        const_cast<Tables*>(this)->for_each([&](auto& t) { fn(std::as_const(t)); });
    }
};

}  // namespace game::data
