// The committed tables against every reader's row rule: the rows each reader indexes exist, and
// the values the battle also applies as constants are the battle's numbers.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"

using game::data::to_big;
using game::data::to_float;
using game::data::to_int;

namespace {

class CommittedTables : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto err = game::data::ensure_tables();
        ASSERT_FALSE(err) << err->text();
    }
    const game::data::Tables& t = game::data::tables();
};

}  // namespace

TEST_F(CommittedTables, EveryTableHasItsSheets) {
    std::size_t tables = 0;
    t.for_each([&](const auto& table) {
        ++tables;
        EXPECT_GE(table.sheet_count(), 1u) << table.table_name();
        for (const auto& s : table.sheets)
            EXPECT_FALSE(s.list.empty()) << table.table_name() << " " << s.name;
    });
    EXPECT_EQ(tables, 27u);
}

TEST_F(CommittedTables, StagesMonstersAndDrops) {
    ASSERT_EQ(t.stage_info.row_count(), 38u);
    std::set<std::string> names;
    for (int s = 0; s < 38; ++s) {
        EXPECT_EQ(t.stage_info.row(s).stage, s + 1);
        names.insert(t.stage_info.row(s).name);
    }
    EXPECT_EQ(names.size(), 38u) << "every stage has its own name";
    EXPECT_EQ(names.count(""), 0u);

    // Hit points and gold rise step by step; a boss has ten times the hit points.
    ASSERT_EQ(t.monster_hp.row_count(), 1900u);
    for (int r = 0; r < 1900; ++r) {
        const auto& m = t.monster_hp.row(r);
        ASSERT_EQ(to_int(m.step), r + 1);
        ASSERT_EQ(to_int(m.stage), r / 50 + 1);
        ASSERT_EQ(to_int(m.substage), r % 50 + 1);
        ASSERT_EQ(to_big(m.boss_hp), to_big(m.hp) * 10) << r;
        if (r > 0) {
            ASSERT_GT(to_big(m.hp), to_big(t.monster_hp.row(r - 1).hp)) << r;
            ASSERT_GT(to_big(m.gold), to_big(t.monster_hp.row(r - 1).gold)) << r;
        }
    }
    EXPECT_GT(to_big(t.monster_hp.row(0).gold), 0);

    // Field drops: kinds 1 to 5 at the drawn grades, 7 for medals 16 to 20; grades never fall.
    ASSERT_EQ(t.Entity_drop_item.row_count(), 1900u);
    std::array<int, 8> last{};
    for (int r = 0; r < 1900; ++r) {
        const auto& d = t.Entity_drop_item.row(r);
        const int kind = to_int(d.kind), grade = to_int(d.grade);
        ASSERT_TRUE((kind >= 1 && kind <= 5) || kind == 7) << r;
        const int top = kind == 3 ? 40 : kind == 7 ? 5 : 30;
        ASSERT_GE(grade, 1);
        ASSERT_LE(grade, top);
        ASSERT_GE(grade, last[kind]) << r;
        last[kind] = grade;
    }

    // Ticket drops: every boss of every stage has a row with a known ticket.
    ASSERT_EQ(t.exl_stage_drop_info.sheet_count(), 38u);
    for (int s = 0; s < 38; ++s) {
        ASSERT_EQ(t.exl_stage_drop_info.row_count(s), 50u);
        for (int r = 0; r < 50; ++r) {
            const auto& d = t.exl_stage_drop_info.row(s, r);
            EXPECT_TRUE(d.drop_kind == "rullet_ticket" || d.drop_kind == "dun_ticket" ||
                        d.drop_kind == "random1");
            EXPECT_GT(d.drop_item, 0);
            EXPECT_LE(d.drop_item, 100);
            EXPECT_FALSE(d.str_drop_item.empty());
        }
    }

    ASSERT_EQ(t.item_table.row_count(), 30u);
    for (int r = 1; r < 30; ++r)
        EXPECT_GT(to_big(t.item_table.row(r).foot), to_big(t.item_table.row(r - 1).foot));
}

TEST_F(CommittedTables, WindowsShowWhatTheBattleApplies) {
    const double supply[] = {0.02, 300, 0.1, 200, 200, 200, 200, 0.1, 0.05, 0.7};
    ASSERT_EQ(t.item_supply.row_count(0), 10u);
    ASSERT_EQ(t.item_supply.row_count(1), 9u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(t.item_supply.row(0, k).effect, supply[k]) << "supply " << k + 1;
        EXPECT_FALSE(t.item_supply.row(0, k).name.empty());
        EXPECT_FALSE(t.item_supply.row(0, k).str_effect2.empty());
    }
    for (int k = 0; k < 9; ++k) EXPECT_EQ(t.item_supply.row(1, k).effect, 30) << "food " << k + 1;

    // Medals, reward pieces and bullets carry the damage model's weights.
    const int medal[] = {10, 20, 30, 40, 50, 10, 20, 30, 40, 50, 10, 20, 30, 40, 50, 1, 2, 3, 4, 5};
    const int piece[] = {200, 400, 600, 800, 1000, 200, 400, 600, 800, 1000,
                         200, 400, 600, 800, 200,  400, 600, 800, 1000};
    const int bullet[] = {10, 20, 30, 40, 50};
    ASSERT_EQ(t.hoonjang.sheet_count(), 3u);
    ASSERT_GE(t.hoonjang.row_count(0), 20u);
    ASSERT_GE(t.hoonjang.row_count(1), 19u);
    ASSERT_GE(t.hoonjang.row_count(2), 5u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(t.hoonjang.row(0, i).effect, medal[i]) << "medal " << i + 1;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(t.hoonjang.row(1, i).effect, piece[i]) << "piece " << i + 1;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.hoonjang.row(2, i).effect, bullet[i]) << "bullet " << i + 1;
    // The names that the stage window, the sweep and the dungeon result use for the same medals.
    EXPECT_EQ(t.hoonjang.row(0, 0).name, "제1 충무무공 훈장");
    EXPECT_EQ(t.hoonjang.row(0, 7).name, "제3 화랑무공 훈장");
    EXPECT_EQ(t.hoonjang.row(0, 14).name, "제5 보국 훈장");
    EXPECT_EQ(t.hoonjang.row(0, 15).name, "제1 태극무공 훈장");
    EXPECT_EQ(t.hoonjang.row(2, 4).name, "일반총알 5번");
}

TEST_F(CommittedTables, GoldStatsReachEveryLevelOfTheirCaps) {
    const std::array<int, 9> caps = {35000, 18000, 10000, 8000, 1000, 1000, 1000, 6000, 1000};
    ASSERT_GE(t.enhence.row_count(), 35000u);
    for (int r = 0; r < 9; ++r) EXPECT_FALSE(t.enhence.row(r).enhence_name.empty());
    // The chances reach 100 % at their cap (the unlocks say "100% 달성"); level 300 opens a gacha.
    const auto& cap_row = t.enhence.row(999);
    EXPECT_EQ(to_float(cap_row.cri_pro), 100.0f);
    EXPECT_EQ(to_float(cap_row.pass_pro), 100.0f);
    EXPECT_EQ(to_float(cap_row.head_pro), 100.0f);
    EXPECT_EQ(to_float(cap_row.super_pro), 100.0f);
    EXPECT_EQ(to_float(t.enhence.row(299).cri_pro), 30.0f);

    // Values never fall from one level to the next (the cells are whole numbers or tenths, so
    // comparing the cells compares the values the readers make of them).
    EXPECT_EQ(to_big(t.enhence.row(0).atk).str(), "10");
    EXPECT_EQ(to_big(t.enhence.row(1).cri * 10.0).str(), "16");
    for (int r = 1; r < 35000; ++r) {
        const auto& a = t.enhence.row(r - 1);
        const auto& b = t.enhence.row(r);
        ASSERT_GT(b.atk, a.atk) << r;
        ASSERT_GE(b.cri, a.cri) << r;
        ASSERT_GE(b.pass, a.pass) << r;
        ASSERT_GE(b.head, a.head) << r;
        ASSERT_GE(b.super, a.super) << r;
        ASSERT_GE(b.cri_pro, a.cri_pro) << r;
        ASSERT_GE(b.super_pro, a.super_pro) << r;
    }
    // A price of at least 1 gold for every level below each cap, never falling.
    auto price = [](const game::data::row::enhence& e, int k) {
        const double cols[] = {e.price_atk,      e.price_cri,     e.price_pass,
                               e.price_head,     e.price_cri_pro, e.price_pass_pro,
                               e.price_head_pro, e.price_super,   e.price_super_pro};
        return cols[k];
    };
    for (int k = 0; k < 9; ++k) {
        EXPECT_GE(to_big(price(t.enhence.row(0), k)), 1) << "stat " << k + 1;
        for (int r = 1; r < caps[k]; ++r)
            ASSERT_GE(price(t.enhence.row(r), k), price(t.enhence.row(r - 1), k))
                << "stat " << k + 1 << " row " << r;
    }

    // Level missions: row k aims five levels above row k - 1, and a mission at its cap still has
    // its row (step cap / 5).
    ASSERT_GE(t.exl_rwd_ruby.row_count(), 35000u / 5 + 1);
    for (int k = 0; k < 9; ++k) {
        EXPECT_FALSE(t.exl_rwd_ruby.row(k).mission_name.empty());
        EXPECT_NE(t.exl_rwd_ruby.find(0, caps[k] / 5), nullptr);
    }
    for (int k = 0; k <= 7000; ++k) {
        const auto& m = t.exl_rwd_ruby.row(k);
        const double want = 5.0 * (k + 1);
        for (double v :
             {m.atk, m.cri, m.pass, m.head, m.cri_pro, m.pass_pro, m.head_pro, m.super, m.super_pro})
            ASSERT_EQ(v, want) << k;
    }
}

TEST_F(CommittedTables, ItemsSetsAndCollection) {
    ASSERT_EQ(t.item_table_edit.row_count(), 48u);
    for (int r = 1; r < 48; ++r) {
        const auto& a = t.item_table_edit.row(r - 1);
        const auto& b = t.item_table_edit.row(r);
        for (auto col : {&game::data::row::item_table_edit::gun, &game::data::row::item_table_edit::jjokki,
                         &game::data::row::item_table_edit::helmet, &game::data::row::item_table_edit::knife,
                         &game::data::row::item_table_edit::small_gun})
            ASSERT_GT(to_big(b.*col), to_big(a.*col)) << r;
    }

    // Item-collection sets: a set is complete when the owned count equals item_need_cnt exactly,
    // so it must name exactly that many items.
    const std::size_t sets[] = {48, 38, 38};
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(t.item_collect.row_count(s), sets[s]);
        for (std::size_t r = 0; r < sets[s]; ++r) {
            const auto& c = t.item_collect.row(s, static_cast<int>(r));
            int filled = 0;
            for (double g : {c.item1, c.item2, c.item3, c.item4, c.item5, c.item6}) filled += to_int(g) != 0;
            EXPECT_EQ(to_int(c.item_need_cnt), filled) << s << "/" << r;
            EXPECT_GT(to_int(c.effect), 0);
        }
    }

    ASSERT_EQ(t.collection_table.sheet_count(), 9u);
    for (int p = 0; p < 9; ++p) {
        ASSERT_EQ(t.collection_table.row_count(p), 10u);
        for (int r = 0; r < 10; ++r) {
            const auto& e = t.collection_table.row(p, r);
            EXPECT_FALSE(e.kind_name.empty());
            EXPECT_GT(to_big(e.effect), 0);
        }
    }

    ASSERT_GE(t.item_lv3.row_count(), 1u);
    for (std::size_t r = 1; r < t.item_lv3.row_count(); ++r)
        EXPECT_GT(to_big(t.item_lv3.row(static_cast<int>(r)).atk),
                  to_big(t.item_lv3.row(static_cast<int>(r) - 1).atk));
    ASSERT_GE(t.exl_jjambab_lv.row_count(), 1u);
    for (std::size_t r = 1; r < t.exl_jjambab_lv.row_count(); ++r)
        EXPECT_GT(to_big(t.exl_jjambab_lv.row(static_cast<int>(r)).gold),
                  to_big(t.exl_jjambab_lv.row(static_cast<int>(r) - 1).gold));
}

TEST_F(CommittedTables, GrowthPackagesGradesAndMeta) {
    ASSERT_GE(t.exl_level.row_count(), 80u);
    for (int r = 0; r < 80; ++r) {
        const auto& l = t.exl_level.row(r);
        EXPECT_EQ(l.level, r + 1);
        EXPECT_TRUE(l.rwd_type == "ruby" || l.rwd_type == "mile");
        EXPECT_GT(to_big(l.effect), 0);
    }

    // Step packages: 21 rows of running totals, named as the store's step products.
    ASSERT_EQ(t.exl_package.row_count(), 21u);
    EXPECT_EQ(t.exl_package.row(0).icon_name, "뉴비 패키지1");
    EXPECT_EQ(t.exl_package.row(3).icon_name, "초급 패키지1");
    EXPECT_EQ(t.exl_package.row(10).icon_name, "중급 패키지5");
    EXPECT_EQ(t.exl_package.row(20).icon_name, "숙련 패키지5");
    for (int r = 1; r < 21; ++r) {
        EXPECT_GT(t.exl_package.row(r).effect_atk, t.exl_package.row(r - 1).effect_atk);
        EXPECT_GT(t.exl_package.row(r).effect_gold, t.exl_package.row(r - 1).effect_gold);
    }

    // Rank grades: 20 rows named as the ranking's grade names; the better the grade, the more
    // stage it needs and the tighter its rank bound.
    const char* names[] = {"이등병", "일병", "상병", "병장", "하사", "중사", "상사", "원사", "준위", "소위",
                           "중위",   "대위", "소령", "중령", "대령", "준장", "소장", "중장", "대장", "원수"};
    ASSERT_EQ(t.Entity_exl_grade_mark.row_count(), 20u);
    for (int g = 0; g < 20; ++g) {
        const auto& m = t.Entity_exl_grade_mark.row(g);
        EXPECT_EQ(m.grade, names[g]);
        if (g >= 2) {
            EXPECT_GT(to_int(m.con1), to_int(t.Entity_exl_grade_mark.row(g - 1).con1)) << g;
        }
        if (g >= 2 && g <= 14) {
            EXPECT_LT(to_int(m.con2), to_int(t.Entity_exl_grade_mark.row(g - 1).con2)) << g;
        }
        if (g >= 16) {
            EXPECT_LT(to_int(m.con3), to_int(t.Entity_exl_grade_mark.row(g - 1).con3)) << g;
        }
        if (g >= 15) {
            EXPECT_GE(to_int(m.con3), 1);
        }
    }

    // Guide steps with the counts their help texts promise.
    const int counts[] = {5, 10, 1, 1, 1, 1, 10, 10, 1, 1, 1, 1, 1};
    ASSERT_EQ(t.exl_guide_quest.row_count(), 13u);
    for (int s = 0; s < 13; ++s) {
        EXPECT_EQ(to_int(t.exl_guide_quest.row(s).count), counts[s]) << s;
        EXPECT_GT(to_int(t.exl_guide_quest.row(s).reward), 0);
        EXPECT_FALSE(t.exl_guide_quest.row(s).unit.empty());
    }

    ASSERT_EQ(t.exl_attend_rwd.sheet_count(), 2u);
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(t.exl_attend_rwd.row_count(s), 28u);
        for (int d = 0; d < 28; ++d) EXPECT_GT(t.exl_attend_rwd.row(s, d).rwd, 0);
    }

    // Tower floors 1 to 601: each fights a step the battle knows and pays rubies or tickets.
    ASSERT_EQ(t.Entity_top_data.row_count(), 601u);
    for (int f = 0; f < 601; ++f) {
        const auto& row = t.Entity_top_data.row(f);
        EXPECT_EQ(to_int(row.step), f + 1);
        EXPECT_TRUE(row.rwd_type == "ruby" || row.rwd_type == "dun_ticket");
        EXPECT_GE(to_int(row.rwd_count), 1);
        const int g = to_int(row.stg_grade);
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 1900);
        if (f > 0) {
            EXPECT_GE(g, to_int(t.Entity_top_data.row(f - 1).stg_grade));
        }
    }
}
