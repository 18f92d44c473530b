#include "game/core/initData.hpp"

#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "game/battle/stage_chk.hpp"

namespace game {

namespace {

const char* const kBaseKinds[] = {"helmet", "jjokki", "gun", "hand", "foot"};

// Grade 1 held, owned and equipped; grades 2 to 50 empty.
void write_kind(engine::Prefs& p, std::string_view kind) {
    const std::string k(kind);
    for (int g = 1; g <= 50; ++g) {
        p.set_int("cnt_" + k + std::to_string(g), g == 1 ? 1 : 0);
        p.set_int("has_" + k + std::to_string(g), g == 1 ? 1 : 0);
    }
    p.set_int("e_" + k, 0);
}

void write_range(engine::Prefs& p, std::string_view prefix, int from, int to, std::string_view suffix,
                 int value) {
    for (int k = from; k <= to; ++k)
        p.set_int(std::string(prefix) + std::to_string(k) + std::string(suffix), value);
}

}  // namespace

initData& initData::create(engine::GameObject& parent) {
    return parent.add_child("initData").add_component<initData>();
}

void initData::write_defaults() {
    engine::Prefs& p = engine::app().prefs;
    // One group: written only while its guard key is missing, then saved.
    auto group = [&p](std::string_view guard, auto&& write) {
        if (p.has_key(guard)) return;
        write();
        p.save();
    };
    // Groups of keys that each guard themselves.
    auto each_zero = [&p](std::initializer_list<std::string_view> keys) {
        for (std::string_view k : keys)
            if (!p.has_key(k)) p.set_int(k, 0);
        p.save();
    };

    group("step", [&] { p.set_int("step", 1); });
    group("cnt_helmet1", [&] {
        for (const char* kind : kBaseKinds) write_kind(p, kind);
    });
    group("cnt_knife1", [&] { write_kind(p, "knife"); });
    group("cnt_small_gun1", [&] { write_kind(p, "small_gun"); });
    for (std::string_view k : {"gold", "ruby", "mile"})
        if (!p.has_key(k)) p.set_text(k, "0");
    p.save();
    group("supply1_cnt", [&] { write_range(p, "supply", 1, 10, "_cnt", 0); });
    group("enhence1_lv", [&] { write_range(p, "enhence", 1, 7, "_lv", 1); });
    group("enhence8_lv", [&] {
        p.set_int("enhence8_lv", 1);
        p.set_int("enhence9_lv", 1);
    });
    // At every start: gold-stat levels 8 and 9 never stay at 0, whatever the store held.
    if (p.get_int("enhence8_lv") == 0) p.set_int("enhence8_lv", 1);
    if (p.get_int("enhence9_lv") == 0) p.set_int("enhence9_lv", 1);
    p.save();
    group("bgm_on", [&] {
        p.set_int("bgm_on", 1);
        p.set_int("efs_on", 1);
    });
    each_zero({"game_term", "item_starter", "item_advertise", "package_step"});
    group("collect_1", [&] { write_range(p, "collect_", 1, 90, "", 0); });
    group("mission_1", [&] { write_range(p, "mission_", 1, 10, "", 0); });
    group("guide", [&] {
        p.set_int("guide", 0);
        p.set_int("guide_amount", 0);
    });
    group("kills", [&] { p.set_int("kills", 0); });
    group("black", [&] {
        p.set_int("black", 0);
        p.set_int("blackCode", 0);
    });
    group("chatting_black", [&] { p.set_int("chatting_black", 0); });
    group("chatting_idx", [&] { p.set_u64("chatting_idx", 0); });
    group("atd_rwd_date", [&] {
        p.set_text("atd_rwd_date", "0");
        p.set_int("att_cnt", 0);
    });
    group("atd_rwd_date2", [&] {
        p.set_text("atd_rwd_date2", "0");
        p.set_int("att_cnt2", 0);
    });
    group("dun_ticket", [&] { p.set_int("dun_ticket", 0); });
    group("order_num1", [&] { write_range(p, "order_num", 1, 10, "", 0); });
    group("world_boss_count", [&] { p.set_int("world_boss_count", 0); });
    group("ability", [&] {
        p.set_int("ability", 0);
        p.set_int("garchar_point", 0);
        p.set_int("garchar_count", 0);
    });
    group("ability_atk", [&] {
        for (std::string_view k : {"ability_atk", "ability_cri", "ability_pass", "ability_head"})
            p.set_int(k, 0);
    });
    each_zero({"jjambab", "jjambab_lv", "jr_ticket", "jjam_tiger", "jjam_tiger2", "dun_auto"});
    group("dun_auto_cnt", [&] { p.set_int("dun_auto_cnt", p.get_int("dun_ticket")); });
    group("week_dun_auto", [&] { p.set_int("week_dun_auto", 0); });
    group("enhence_stone", [&] {
        p.set_int("enhence_stone", 0);
        p.set_int("enhence_pieace", 0);
    });
    each_zero({"chatting_wear_cnt", "char_lv"});

    // At every start: "stage" and "substage" from "step".
    if (auto* chk = stage_chk::Instance()) {
        chk->setStage_start();
    } else {
        // The title scene may run without the step index; the pair must be written all the same.
        stage_chk::Pos pos = stage_chk::convert(p.get_int("step"));
        p.set_int("stage", pos.stage);
        p.set_int("substage", pos.substage);
        p.save();
    }
}

}  // namespace game
