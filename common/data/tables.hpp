#pragma once
// The 27 spreadsheet tables of the game's data. Each table type holds `sheets`, a list of
// `Sheet` {`name`, `list` of `Param`}; a `Param` is one row with the table's columns as fields,
// in the data's column order. The rows are loaded once from assets/tables (loader.hpp) and are
// read-only afterwards; components reach them through tables().
//
//   const auto& hp = game::data::tables().monster_hp.row(step - 1);   // sheet 0, bounds-checked
//   engine::BigInt gold = game::data::to_big(hp.gold);                // cell.hpp
#include <array>
#include <string>
#include <utility>

#include "common/data/table.hpp"

namespace game::data {

// Row types, one per table, named after it.
namespace row {

struct stage_info {
    int stage = 0;
    std::string name;
    static auto columns() {
        using P = stage_info;
        return std::to_array<Column<P>>({{"stage", &P::stage}, {"name", &P::name}});
    }
};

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
    static auto columns() {
        using P = collection_table;
        return std::to_array<Column<P>>({{"coll_no", &P::coll_no},
                                         {"no", &P::no},
                                         {"str_effect", &P::str_effect},
                                         {"effect", &P::effect},
                                         {"att", &P::att},
                                         {"item1_lv", &P::item1_lv},
                                         {"item2_lv", &P::item2_lv},
                                         {"item3_lv", &P::item3_lv},
                                         {"item4_lv", &P::item4_lv},
                                         {"item5_lv", &P::item5_lv},
                                         {"kind", &P::kind},
                                         {"max", &P::max},
                                         {"kind_name", &P::kind_name}});
    }
};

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
    double super = 0;
    double super_pro = 0;
    double price_super = 0;
    double price_super_pro = 0;
    static auto columns() {
        using P = enhence;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"atk", &P::atk},
                                         {"cri", &P::cri},
                                         {"pass", &P::pass},
                                         {"head", &P::head},
                                         {"cri_pro", &P::cri_pro},
                                         {"pass_pro", &P::pass_pro},
                                         {"head_pro", &P::head_pro},
                                         {"price_atk", &P::price_atk},
                                         {"price_cri", &P::price_cri},
                                         {"price_pass", &P::price_pass},
                                         {"price_head", &P::price_head},
                                         {"price_cri_pro", &P::price_cri_pro},
                                         {"price_pass_pro", &P::price_pass_pro},
                                         {"price_head_pro", &P::price_head_pro},
                                         {"pro_atk", &P::pro_atk},
                                         {"pro_cri", &P::pro_cri},
                                         {"pro_pass", &P::pro_pass},
                                         {"pro_head", &P::pro_head},
                                         {"pro_cri_pro", &P::pro_cri_pro},
                                         {"pro_pass_pro", &P::pro_pass_pro},
                                         {"pro_head_pro", &P::pro_head_pro},
                                         {"enhence_name", &P::enhence_name},
                                         {"super", &P::super},
                                         {"super_pro", &P::super_pro},
                                         {"price_super", &P::price_super},
                                         {"price_super_pro", &P::price_super_pro}});
    }
};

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
    static auto columns() {
        using P = enhence_table;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"atk", &P::atk},
                                         {"cri", &P::cri},
                                         {"pass", &P::pass},
                                         {"head", &P::head},
                                         {"cri_pro", &P::cri_pro},
                                         {"pass_pro", &P::pass_pro},
                                         {"head_pro", &P::head_pro},
                                         {"price_atk", &P::price_atk},
                                         {"price_cri", &P::price_cri},
                                         {"price_pass", &P::price_pass},
                                         {"price_head", &P::price_head},
                                         {"price_cri_pro", &P::price_cri_pro},
                                         {"price_pass_pro", &P::price_pass_pro},
                                         {"price_head_pro", &P::price_head_pro},
                                         {"pro_atk", &P::pro_atk},
                                         {"pro_cri", &P::pro_cri},
                                         {"pro_pass", &P::pro_pass},
                                         {"pro_head", &P::pro_head},
                                         {"pro_cri_pro", &P::pro_cri_pro},
                                         {"pro_pass_pro", &P::pro_pass_pro},
                                         {"pro_head_pro", &P::pro_head_pro},
                                         {"enhence_name", &P::enhence_name}});
    }
};

struct exl_attend_rwd {
    double day = 0;
    double rwd = 0;
    static auto columns() {
        using P = exl_attend_rwd;
        return std::to_array<Column<P>>({{"day", &P::day}, {"rwd", &P::rwd}});
    }
};

struct exl_guide_quest {
    double step = 0;
    std::string contents;
    double count = 0;
    double reward = 0;
    std::string unit;
    static auto columns() {
        using P = exl_guide_quest;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"contents", &P::contents},
                                         {"count", &P::count},
                                         {"reward", &P::reward},
                                         {"unit", &P::unit}});
    }
};

struct exl_jjambab_lv {
    double lv = 0;
    double gold = 0;
    static auto columns() {
        using P = exl_jjambab_lv;
        return std::to_array<Column<P>>({{"lv", &P::lv}, {"gold", &P::gold}});
    }
};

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
    static auto columns() {
        using P = exl_level;
        return std::to_array<Column<P>>({{"level", &P::level},
                                         {"condition", &P::condition},
                                         {"effect_name", &P::effect_name},
                                         {"effect", &P::effect},
                                         {"con1", &P::con1},
                                         {"con2", &P::con2},
                                         {"rwd_name", &P::rwd_name},
                                         {"rwd", &P::rwd},
                                         {"rwd_type", &P::rwd_type}});
    }
};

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
    static auto columns() {
        using P = exl_package;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"icon_name", &P::icon_name},
                                         {"title_name", &P::title_name},
                                         {"effect_atk", &P::effect_atk},
                                         {"effect_gold", &P::effect_gold},
                                         {"service_ruby", &P::service_ruby},
                                         {"service_mile", &P::service_mile},
                                         {"price", &P::price},
                                         {"ability", &P::ability}});
    }
};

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
    static auto columns() {
        using P = exl_rwd_ruby;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"atk", &P::atk},
                                         {"cri", &P::cri},
                                         {"pass", &P::pass},
                                         {"head", &P::head},
                                         {"cri_pro", &P::cri_pro},
                                         {"pass_pro", &P::pass_pro},
                                         {"head_pro", &P::head_pro},
                                         {"pvp_win", &P::pvp_win},
                                         {"mission_name", &P::mission_name},
                                         {"mission_rwd", &P::mission_rwd},
                                         {"super", &P::super},
                                         {"super_pro", &P::super_pro}});
    }
};

struct exl_stage_drop_info {
    double stage = 0;
    double sub_stage = 0;
    std::string str_drop_item;
    double drop_item = 0;
    std::string drop_kind;
    static auto columns() {
        using P = exl_stage_drop_info;
        return std::to_array<Column<P>>({{"stage", &P::stage},
                                         {"sub_stage", &P::sub_stage},
                                         {"str_drop_item", &P::str_drop_item},
                                         {"drop_item", &P::drop_item},
                                         {"drop_kind", &P::drop_kind}});
    }
};

struct exp_table {
    double lv = 0;
    double min_exp = 0;
    double max_exp = 0;
    static auto columns() {
        using P = exp_table;
        return std::to_array<Column<P>>({{"lv", &P::lv}, {"min_exp", &P::min_exp}, {"max_exp", &P::max_exp}});
    }
};

struct hoonjang {
    double num = 0;
    std::string name;
    std::string effect_name;
    double effect = 0;
    double type = 0;
    std::string effect_;
    static auto columns() {
        using P = hoonjang;
        return std::to_array<Column<P>>({{"num", &P::num},
                                         {"name", &P::name},
                                         {"effect_name", &P::effect_name},
                                         {"effect", &P::effect},
                                         {"type", &P::type},
                                         {"effect_", &P::effect_}});
    }
};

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
    static auto columns() {
        using P = item_collect;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"lv", &P::lv},
                                         {"effect_name", &P::effect_name},
                                         {"effect", &P::effect},
                                         {"type", &P::type},
                                         {"item1", &P::item1},
                                         {"item2", &P::item2},
                                         {"item3", &P::item3},
                                         {"item4", &P::item4},
                                         {"item5", &P::item5},
                                         {"item6", &P::item6},
                                         {"item_need_cnt", &P::item_need_cnt}});
    }
};

struct item_lv3 {
    double lv = 0;
    double gold = 0;
    std::string unit;
    double stone = 0;
    double pieace = 0;
    double atk = 0;
    static auto columns() {
        using P = item_lv3;
        return std::to_array<Column<P>>({{"lv", &P::lv},
                                         {"gold", &P::gold},
                                         {"unit", &P::unit},
                                         {"stone", &P::stone},
                                         {"pieace", &P::pieace},
                                         {"atk", &P::atk}});
    }
};

struct item_supply {
    double item_lv = 0;
    std::string name;
    std::string str_effect;
    double effect = 0;
    std::string str_name;
    std::string str_effect2;
    static auto columns() {
        using P = item_supply;
        return std::to_array<Column<P>>({{"item_lv", &P::item_lv},
                                         {"name", &P::name},
                                         {"str_effect", &P::str_effect},
                                         {"effect", &P::effect},
                                         {"str_name", &P::str_name},
                                         {"str_effect2", &P::str_effect2}});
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
    static auto columns() {
        using P = item_table;
        return std::to_array<Column<P>>({{"item_lv", &P::item_lv},
                                         {"helmet", &P::helmet},
                                         {"jjokki", &P::jjokki},
                                         {"gun", &P::gun},
                                         {"hand", &P::hand},
                                         {"foot", &P::foot},
                                         {"knife", &P::knife}});
    }
};

struct item_table_edit {
    double item_lv = 0;
    double helmet = 0;
    double jjokki = 0;
    double gun = 0;
    double hand = 0;
    double foot = 0;
    double knife = 0;
    double small_gun = 0;
    static auto columns() {
        using P = item_table_edit;
        return std::to_array<Column<P>>({{"item_lv", &P::item_lv},
                                         {"helmet", &P::helmet},
                                         {"jjokki", &P::jjokki},
                                         {"gun", &P::gun},
                                         {"hand", &P::hand},
                                         {"foot", &P::foot},
                                         {"knife", &P::knife},
                                         {"small_gun", &P::small_gun}});
    }
};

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
    static auto columns() {
        using P = jerun;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"name", &P::name},
                                         {"sub_name", &P::sub_name},
                                         {"item1", &P::item1},
                                         {"item2", &P::item2},
                                         {"item3", &P::item3},
                                         {"item4", &P::item4},
                                         {"ruby", &P::ruby},
                                         {"pro", &P::pro}});
    }
};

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
    static auto columns() {
        using P = jerun1;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"name", &P::name},
                                         {"sub_name", &P::sub_name},
                                         {"item1", &P::item1},
                                         {"item2", &P::item2},
                                         {"item3", &P::item3},
                                         {"item4", &P::item4},
                                         {"ruby", &P::ruby},
                                         {"pro", &P::pro}});
    }
};

struct lv_table {
    double lv = 0;
    double attak = 0;
    double final_attak = 0;
    static auto columns() {
        using P = lv_table;
        return std::to_array<Column<P>>(
            {{"lv", &P::lv}, {"attak", &P::attak}, {"final_attak", &P::final_attak}});
    }
};

struct monster_hp {
    double step = 0;
    double stage = 0;
    double substage = 0;
    double hp = 0;
    double boss_hp = 0;
    double exp = 0;
    double boss_exp = 0;
    double gold = 0;
    static auto columns() {
        using P = monster_hp;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"stage", &P::stage},
                                         {"substage", &P::substage},
                                         {"hp", &P::hp},
                                         {"boss_hp", &P::boss_hp},
                                         {"exp", &P::exp},
                                         {"boss_exp", &P::boss_exp},
                                         {"gold", &P::gold}});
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
    static auto columns() {
        using P = Entity_Sheet1;
        return std::to_array<Column<P>>({{"level", &P::level},
                                         {"condition", &P::condition},
                                         {"effect_name", &P::effect_name},
                                         {"effect", &P::effect},
                                         {"con1", &P::con1},
                                         {"con2", &P::con2},
                                         {"rwd_name", &P::rwd_name},
                                         {"rwd", &P::rwd},
                                         {"rwd_type", &P::rwd_type}});
    }
};

struct Entity_drop_item {
    double step = 0;
    double stage = 0;
    double substage = 0;
    double kind = 0;
    double grade = 0;
    static auto columns() {
        using P = Entity_drop_item;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"stage", &P::stage},
                                         {"substage", &P::substage},
                                         {"kind", &P::kind},
                                         {"grade", &P::grade}});
    }
};

struct Entity_exl_grade_mark {
    double step = 0;
    double rwd = 0;
    std::string contents;
    std::string grade;
    double con1 = 0;
    double con2 = 0;
    double con3 = 0;
    static auto columns() {
        using P = Entity_exl_grade_mark;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"rwd", &P::rwd},
                                         {"contents", &P::contents},
                                         {"grade", &P::grade},
                                         {"con1", &P::con1},
                                         {"con2", &P::con2},
                                         {"con3", &P::con3}});
    }
};

struct Entity_top_data {
    double step = 0;
    std::string rwd_type;
    std::string rwd_name;
    double rwd_count = 0;
    double stg_grade = 0;
    static auto columns() {
        using P = Entity_top_data;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"rwd_type", &P::rwd_type},
                                         {"rwd_name", &P::rwd_name},
                                         {"rwd_count", &P::rwd_count},
                                         {"stg_grade", &P::stg_grade}});
    }
};

struct package_excel {
    double step = 0;
    std::string icon_name;
    std::string title_name;
    double effect_atk = 0;
    double effect_gold = 0;
    double service_ruby = 0;
    double mile_ruby = 0;
    double price = 0;
    static auto columns() {
        using P = package_excel;
        return std::to_array<Column<P>>({{"step", &P::step},
                                         {"icon_name", &P::icon_name},
                                         {"title_name", &P::title_name},
                                         {"effect_atk", &P::effect_atk},
                                         {"effect_gold", &P::effect_gold},
                                         {"service_ruby", &P::service_ruby},
                                         {"mile_ruby", &P::mile_ruby},
                                         {"price", &P::price}});
    }
};

}  // namespace row

// The table types. Each is named after its data folder (assets/tables/<name>/).
#define IDLEFIRE_TABLE(NAME)                \
    struct NAME : Table<row::NAME> {        \
        NAME() : Table<row::NAME>(#NAME) {} \
    }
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
IDLEFIRE_TABLE(package_excel);
#undef IDLEFIRE_TABLE

// All 27 tables, one of each, under the table's own name.
struct Tables {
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
        fn(stage_info), fn(collection_table), fn(enhence), fn(enhence_table), fn(exl_attend_rwd),
            fn(exl_guide_quest), fn(exl_jjambab_lv), fn(exl_level), fn(exl_package), fn(exl_rwd_ruby),
            fn(exl_stage_drop_info), fn(exp_table), fn(hoonjang), fn(item_collect), fn(item_lv3),
            fn(item_supply), fn(item_table), fn(item_table_edit), fn(jerun), fn(jerun1), fn(lv_table),
            fn(monster_hp), fn(Entity_Sheet1), fn(Entity_drop_item), fn(Entity_exl_grade_mark),
            fn(Entity_top_data), fn(package_excel);
    }
    template <class Fn>
    void for_each(Fn&& fn) const {
        const_cast<Tables*>(this)->for_each([&](auto& t) { fn(std::as_const(t)); });
    }
};

}  // namespace game::data
