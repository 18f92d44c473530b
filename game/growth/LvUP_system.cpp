/*
 * Runs the growth level window: a table of levels, a level-up button and a reward popup, all
 * driven by server replies. Opening the window fills the rows from the table and requests the
 * current level; the button requests the next one. An "ok" reply of either kind goes through
 * take_level, which stores the level and updates the covers and the stat sheet. Only a level-up
 * reply goes on to grant a reward and show the popup.
 */
#include "game/growth/LvUP_system.hpp"

#include "common/data/loader.hpp"
#include "common/keys/growth.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

void toast(const std::string& m) { battle::toast(&alert_toast::alarm_msg, m); }

// A level as the server names it: a whole number, never below 0.
std::optional<int> level_of(const Reply& r) {
    auto lv = r.int_at(1);
    if (!lv || *lv < 0) return std::nullopt;
    return lv;
}

// Both requests carry the same query and, unlike the others, go out without the reachability
// check: offline their empty reply matches nothing.
PendingCall level_call(std::string Communicator::*endpoint) { return call(endpoint, {}, {.check = false}); }

}  // namespace

LvUP_system& LvUP_system::create(GameObject& parent, GameObject* field) {
    LvUP_system& s = parent.add_child("LvUP_system").add_component<LvUP_system>();
    s.exl_level = &data::tables().exl_level;

    GameObject& win = ui::window(parent, "win_level", 680, 1060, ui::Back::main);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "성장 레벨", 490, 600, 50, 34);
    ui::List& list = ui::List::create(panel, "contents", 0, -10, 640, 880, 112, 6);
    for (int j = 0; j < kRows; ++j) {
        // The children are later fetched by index, so their order here is a contract with setLevel
        // and set_covers: a child inserted in between would shift the texts and the cover. The
        // level label comes after the cover, so it is not dimmed by it.
        GameObject& row = list.add_row("level" + std::to_string(j + 1));
        row.add_image("box_row");
        ui::label(row, "txt_condition", -40, 0, 300, 100, 18);                            // 0
        ui::label(row, "txt_rwd", 220, -22, 180, 40, 18, engine::Text::Align::Center);    // 1
        ui::label(row, "txt_effect", 220, 22, 180, 40, 18, engine::Text::Align::Center);  // 2
        GameObject& cover = ui::full(row, "obj_cover");                                   // 3
        cover.add_image("white");
        cover.image()->color = engine::Color{0, 0, 0, 0.55f};
        ui::label(row, "txt_level", -255, 0, 110, 60, 26, engine::Text::Align::Center);  // 4
        s.contents.push_back(&row);
    }
    ui::button(
        panel, "bt_lvup", "레벨업", -120, -490, [&s] { s.try_lvUp(); }, 200, 60);
    ui::button(
        panel, "bt_close", "닫기", 120, -490, [&s] { s.closeWin(); }, 200, 60, "bt_no");
    s.win_level = &win;

    GameObject& rwd = ui::window(parent, "win_win_rwd", 520, 320, ui::Back::popup);
    GameObject& rp = ui::panel_of(rwd);
    s.txt_win_title = &ui::text(rp, "txt_win_title", "", 90, 480, 50, 30);
    s.txt_win_rwd = &ui::text(rp, "txt_win_rwd", "", 20, 480, 50, 24);
    ui::button(
        rp, "bt_ok", "확인", 0, -100, [&s] { s.closeRwd(); }, 180, 60);
    s.win_win_rwd = &rwd;

    // With no field the windows are still built, but nothing here opens them; the caller has to
    // use openWin.
    if (field) {
        // Under the settings button, clear of the stage title and the target's bar.
        GameObject& bt = ui::button(
            *field, "bt_level", "성장", 300, 125, [&s] { s.openWin(); }, 90, 46);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 22;
    }
    return s;
}

void LvUP_system::openWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_level, true);
    setLevel();
}

void LvUP_system::closeWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_level, false);
}

void LvUP_system::try_lvUp() { start_routine("try_Lvup", try_Lvup()); }

void LvUP_system::closeRwd() { ui::show(win_win_rwd, false); }

// Fills the texts from the local table and then asks the server for the level. The covers are not
// touched here: they stay as they were until an "ok" reply arrives, and at first all rows are
// covered. A row with no table entry keeps its old texts.
void LvUP_system::setLevel() {
    for (std::size_t j = 0; j < contents.size(); ++j) {
        const auto* r = exl_level ? exl_level->find(0, static_cast<std::int64_t>(j)) : nullptr;
        GameObject* row = contents[j];
        if (!r || !row) continue;
        ui::set_text(row->child(4), "LV. " + std::to_string(r->level));
        ui::set_text(row->child(0), r->condition);
        ui::set_text(row->child(2), r->effect_name);
        ui::set_text(row->child(1), r->rwd_name);
    }
    start_routine("get_LvStep", get_LvStep());
}

// Row j stands for level j + 1. With level 3, rows 0 to 2 are open and row 3 onwards is covered;
// level 0 covers them all.
void LvUP_system::set_covers(int level) {
    for (std::size_t j = 0; j < contents.size(); ++j)
        if (contents[j]) ui::show(contents[j]->child(3), static_cast<std::int64_t>(j) >= level);
}

// The level is checked before anything is changed, and stored before the stat sheet is refreshed.
// The result lets try_Lvup hold back the reward when the level was unusable.
std::optional<int> LvUP_system::take_level(const Reply& r) {
    const auto lv = level_of(r);
    if (!lv) return std::nullopt;
    battle::sound(&Sound::PlayButtonClick);
    store::set(keys::char_lv, *lv);
    store::save();
    set_covers(*lv);
    if (auto* sheet = Game_myspec::Instance()) sheet->refreshLevelSys();
    return lv;
}

// Runs each time the window opens. A "block" reply carries a message in field 1, which is shown as
// a toast while the window closes; other unknown replies are ignored.
engine::Routine LvUP_system::get_LvStep() {
    auto r = co_await level_call(&Communicator::fn_chk_level);
    if (!r) co_return;  // "dup" is handled on the road; no reply changes nothing
    engine::log("zelk_chk_level.php: " + r.text());
    if (r->first_is("ok")) {
        take_level(*r);
    } else if (r->first_is("block")) {
        battle::sound(&Sound::PlayButtonArt2);
        toast(r->field(1));
        ui::show(win_level, false);
    }
}

// Nothing is raised locally ahead of the reply. "fail" and "no" only show a toast, leaving the
// stored level and the window as they are.
engine::Routine LvUP_system::try_Lvup() {
    auto r = co_await level_call(&Communicator::fn_zelk_level_up);
    if (!r) co_return;
    engine::log("zelk_level_up_ver11.php: " + r.text());
    if (r->first_is("ok")) {
        const auto lv = take_level(*r);
        // A count that is not a whole number (or below nothing, which would take rather than
        // give): the level stands, nothing is granted.
        const auto count = r->int_at(2);
        // A reply of "ok", 12, 50, "ruby" stores level 12 and then grants 50 rubies.
        if (lv && count && *count >= 0) getRwd(*lv, *count, r->field(3));
    } else if (r->first_is("fail")) {
        battle::sound(&Sound::PlayButtonArt2);
        toast("성장 조건에 도달하지 못하였습니다.");
    } else if (r->first_is("no")) {
        battle::sound(&Sound::PlayButtonArt2);
        toast("71레벨은 준비 중입니다.");
    }
}

// Expects a count of 0 or more, which try_Lvup checks. The popup opens even for an unknown type,
// since the level itself was still reached; for step 12 with 50 "ruby" it reads "성장 레벨 12 달성!" and
// "루비 50개 획득!".
void LvUP_system::getRwd(int step, int rwd_cnt, const std::string& rwd_type) {
    ui::show(win_win_rwd, true);
    std::string word;
    auto* goods = goodsManager::Instance();
    if (rwd_type == "ruby") {
        if (goods) goods->calcRuby(engine::BigInt(rwd_cnt));
        word = "루비 ";
    } else if (rwd_type == "mile") {
        if (goods) goods->calcMile(engine::BigInt(rwd_cnt));
        word = "마일리지 ";
    }
    ui::set_text(txt_win_title, "성장 레벨 " + std::to_string(step) + " 달성!");
    // An unknown reward type grants nothing and names nothing.
    ui::set_text(txt_win_rwd, word.empty() ? std::string() : word + std::to_string(rwd_cnt) + "개 획득!");
}

std::string LvUP_system::getMD5(std::string_view value) { return Communicator::getMD5(value); }

}  // namespace game
