/*
 * Runs the damage fight from the menu to the result through short server routines, with ModeRun's
 * hooks swapping the screen around it. get_count opens the window and setInit fills it; the entry
 * button leads through a confirmation to entry, and only an accepting reply there reaches
 * start_fight. During the fight the battle calls spawn_target and take_hit, which keep td, and
 * open_win_dun_rst then starts result to send it. isGameover turns the entry button away while a
 * fight runs, and chk_rankRoad with cool_ paces the ranking loads. The stored try count only picks
 * which question to ask.
 */
#include "game/modes/Game_worldboss.hpp"

#include <algorithm>
#include <string>

#include "common/keys/all.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/background.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/damage_race.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// The same limit is written out as "> 2" in entry_world_boss and win_msgFree_entry and as "/ 3" in
// try_count_text, so a new value has to be carried there too.
constexpr int kFreeTries = 3;
// Taken from the local ruby balance once the server accepts a paid try. The price also stands in
// the window's notice, the ruby question and the reward page.
constexpr int kPaidPrice = 100;

}  // namespace

// The boss has no hit points: every hit adds to the fight's total, which the fight's clock ends.

Game_worldboss::Game_worldboss()
    : ModeRun(*this, damage_race_looks(&game_scene1::isWorldboss, "worldBoss_timer")) {
    dun_max_time = 7;
    dun_now_time = 7;
    // Only the registered single instance hooks into the battle; an extra component stops here and
    // gets no spawns or hits.
    if (!is_instance()) return;
    battle_ =
        side_modes().add(&game_scene1::isWorldboss,
                         {.target = &MonsterManager::obj_monster_grp_world_boss,
                          .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                          .hit = [this](MonsterManager& mm, const engine::BigInt& p) { take_hit(mm, p); }});
}

// Builds two trees: the window, questions, result and fade go under `parent`, the fight display
// and boss effect under `field`. The button handlers capture `g` by reference, so they rely on the
// component living as long as its buttons.
Game_worldboss& Game_worldboss::create(GameObject& parent, GameObject& field) {
    GameObject& obj = ui::full(parent, "Game_worldboss");
    Game_worldboss& g = obj.add_component<Game_worldboss>();

    GameObject& win = race_window(
        obj, "winodw", "현상 수배", [&g] { g.closeWin(); }, "랭킹", [&g] { g.tab_rank(); }, "보상",
        [&g] { g.tab_rwd(); });
    GameObject& panel = ui::panel_of(win);
    g.txt_try_count = &race_label(panel, "txt_try_count", "", -120, -490, 360, 28);
    ui::button(
        panel, "bt_entry", "도전", 190, -505, [&g] { g.entry_world_boss(); }, 220, 80);
    GameObject& paid = ui::place(panel, "non_free_img", -120, -528, 360, 30);
    race_label(paid, "txt_paid", "무료 도전 소진 · 루비 100개", 0, 0, 360, 22);
    ui::set_text_color(paid.child(0), engine::Color::rgba8(239, 184, 74, 255));
    // Hidden until get_count learns that the free tries are used up.
    paid.set_active(false);
    g.non_free_img = &paid;

    GameObject& rank = race_page(panel, "win_rank");
    GameObject& mine = ui::place(rank, "my_row", 0, 390, 640, 80);
    mine.add_image("box_rank_row");
    g.txt_myRank = &race_label(mine, "txt_myRank", "", -150, 0, 300, 26);
    g.txt_myScore = &race_label(mine, "txt_myScore", "", 150, 0, 300, 26);
    g.txt_refresh = &race_label(rank, "txt_refresh", "", 0, 330, 600, 22);
    // Children 0, 1 and 2 are rank, nickname and score, in the order race_rank_rows adds them. The
    // three vectors stay parallel, so index i means the same row in each.
    for (GameObject* row : race_rank_rows(rank, "rank_row_", -50, 720, kRankRows)) {
        g.txt_rank.push_back(row->child(0));
        g.txt_nickname.push_back(row->child(1));
        g.txt_score.push_back(row->child(2));
    }
    g.win_rank = &rank;
    g.win_rwd =
        &race_page(panel, "win_rwd",
                   "현상 수배 보상\n\n7초 동안 현상범에게 준 피해의 합계로\n전체 랭킹이 매겨집니다.\n\n"
                   "하루 3번은 무료로 도전할 수 있고\n그 뒤로는 한 번에 루비 100개가 듭니다.");
    g.winodw = &win;

    g.win_msg_entry_free = &race_confirmation(
        obj, "win_msg_entry_free", "무료 도전 기회를 사용하여\n현상범에게 도전하시겠습니까?", "도전",
        [&g] { g.win_msgFree_entry(); }, [&g] { g.win_msgFree_close(); });
    g.win_msg_entry_ruby = &race_confirmation(
        obj, "win_msg_entry_ruby", "오늘의 무료 도전을 모두 사용했습니다.\n루비 100개로 도전하시겠습니까?",
        "도전", [&g] { g.win_msgRuby_entry(); }, [&g] { g.win_msgRuby_close(); });

    // The fight display over the battle field.
    GameObject& fight = ui::full(field, "gpr_world_boss");
    g.txt_time = &race_label(fight, "txt_time", "", 0, 190, 420, 30);
    g.txt_damage = &race_label(fight, "txt_damage", "0", 0, 150, 500, 34);
    ui::set_text_color(g.txt_damage, engine::Color::rgba8(239, 184, 74, 255));
    ui::button(
        fight, "bt_exit", "나가기", 290, -240, [&g] { g.win_exitWolrdBoss(); }, 120, 56);
    fight.set_active(false);
    g.gpr_world_boss = &fight;
    GameObject& effect = ui::full(field, "boss_effect");
    effect.set_active(false);
    g.boss_effect = &effect;

    g.win_world_boss_exit = &race_confirmation(
        obj, "win_world_boss_exit", "도전을 포기하고 나가시겠습니까?\n사용한 도전 횟수는 돌아오지 않습니다.",
        "나가기", [&g] { g.okExitWolrdBoss(); }, [&g] { g.noExitWolrdBoss(); });

    GameObject& result = ui::window(obj, "win_world_boss_result", 600, 520, ui::Back::stays);
    GameObject& rp = ui::panel_of(result);
    ui::text(rp, "txt_title", "도전 결과", 200, 500, 60, 36);
    g.result_myDeal = &race_label(rp, "result_myDeal", "", 0, 70, 500, 30);
    g.result_myRank = &race_label(rp, "result_myRank", "", 0, 10, 500, 30);
    ui::button(
        rp, "bt_exit", "나가기", 0, -170, [&g] { g.okExitWolrdBoss(); }, 240, 76);
    g.win_world_boss_result = &result;
    // The inherited result pointer and this class's own name refer to one window.
    g.win_dungeon_rst = &result;

    // The fade covers the battle and the main screen.
    g.scene_move_eft = &race_fade_overlay(obj);
    return g;
}

void Game_worldboss::start() {
    if (auto* gq = guide_quest::Instance()) win_guide = gq->win_guide;
}

// Reads the stored count, so a caller with a new count stores it first, as get_count and entry do.
void Game_worldboss::try_count_text() {
    ui::set_text(txt_try_count,
                 "일일 도전 횟수 " + std::to_string(store::get(keys::world_boss_count)) + " / 3");
}

// ---- the window ----

void Game_worldboss::openWin() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck_world()) return;
    battle::sound(&Sound::PlayButtonClick);
    // The window is not shown here but by get_count after a good reply. A second tap while that
    // request is out starts nothing.
    if (!is_running("get_count")) start_routine("get_count", get_count());
}

// Any failed, refused or unreadable reply ends the routine before the window is shown, so the
// player never sees it with an unconfirmed count. With a count of 3 the text reads "3 / 3" and the
// paid notice appears; with 2 the notice stays hidden.
engine::Routine Game_worldboss::get_count() {
    auto r = co_await call(&Communicator::fn_chkWorld_getCnt, {}, {.check = false});
    if (!r) co_return;
    engine::log("world boss count: " + r.text());
    if (!r->first_is("ok")) co_return;
    auto count = r->int_at(1);
    if (!count) co_return;
    store::set(keys::world_boss_count, *count);
    store::save();
    ui::show(winodw, true);
    ui::show(non_free_img, *count >= kFreeTries);
    setInit();
}

void Game_worldboss::setInit() {
    try_count_text();
    ui::show(win_rank, true);
    ui::show(win_rwd, false);
    // While the cool-down runs the flag is false and the rows from the last load stay on show.
    if (chk_rankRoad && !is_running("load_rank")) start_routine("load_rank", load_rank());
}

// Leaves the cool-down running. If it ends while the window is closed, chk_rankRoad stays true and
// the next opening loads the ranking.
void Game_worldboss::closeWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(winodw, false);
}

void Game_worldboss::tab_rank() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck2()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_rank, true);
    ui::show(win_rwd, false);
}

void Game_worldboss::tab_rwd() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck2()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_rank, false);
    ui::show(win_rwd, true);
}

engine::Routine Game_worldboss::load_rank() {
    auto r = co_await call(&Communicator::fn_world_rank, {}, {.sep = reply_sep::line, .check = false});
    // A duplicate call leaves the rows, the flag and the countdown alone. Other failures carry on
    // below: they blank the 50 slots and still start the cool-down, which spaces out the next
    // attempt.
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("world rank: " + std::to_string(r->size()) + " lines");
    // Row 0 is the player; the rows after it fill the 50 slots, each with three fields, and every
    // slot they leave is blanked. A row short of its fields leaves its slot blank.
    const auto& rows = r->fields();
    if (r && !rows.empty()) {
        Reply me(rows[0], reply_sep::comma_tag);
        auto score = me.size() >= 3 ? me.big_at(2) : std::nullopt;
        // A missing, unreadable or zero score leaves the player's two labels with the text they
        // already had.
        if (score && score->sign() != 0) {
            ui::set_text(txt_myRank, "나의 랭킹 : " + me[0] + "위");
            ui::set_text(txt_myScore, "나의 딜량 : " + numToStr::format(*score));
        }
    }
    for (int i = 0; i < kRankRows; ++i) {
        // Shifted by one to skip the player's own row: slot 0 reads rows[1] and slot 49 reads
        // rows[50]. With 11 rows in the reply, slots 0 to 9 are filled and the other 40 blanked.
        const std::size_t at = static_cast<std::size_t>(i) + 1;
        std::string rank, nick, score;
        if (r && at < rows.size()) {
            Reply f(rows[at], reply_sep::comma_tag);
            auto dmg = f.size() >= 3 ? f.big_at(2) : std::nullopt;
            if (dmg) {
                rank = "[" + f[0] + "위]";
                nick = f[1];
                score = numToStr::format(*dmg);
            }
        }
        ui::set_text(battle::at<GameObject*>(txt_rank, i, nullptr), rank);
        ui::set_text(battle::at<GameObject*>(txt_nickname, i, nullptr), nick);
        ui::set_text(battle::at<GameObject*>(txt_score, i, nullptr), score);
    }
    chk_rankRoad = false;
    // An older countdown can still be running, because result sets chk_rankRoad early. Two at once
    // would both advance currentCoolTime and shorten the wait.
    if (cool_) stop_routine(cool_);
    cool_ = start_routine("cool_down", cool_down());
}

engine::Routine Game_worldboss::cool_down() {
    currentCoolTime = 0;
    // The bound is inclusive: with saveTimeTrem at 60 the text counts from 60 down to 0, which is
    // 61 passes of one second each.
    while (currentCoolTime <= saveTimeTrem) {
        ui::set_text(txt_refresh, std::to_string(static_cast<int>(saveTimeTrem - currentCoolTime)) +
                                      "초 후에 랭킹이 갱신됩니다.");
        co_await engine::wait(1.0);
        currentCoolTime += 1;
    }
    currentCoolTime = 0;
    chk_rankRoad = true;
    // Cleared before load_rank starts, so that load does not try to stop the very routine that is
    // launching it.
    cool_ = 0;
    // Also brings a player who is reading the reward page back to the ranking.
    ui::show(win_rank, true);
    ui::show(win_rwd, false);
    if (ui::shown(winodw) && !is_running("load_rank")) start_routine("load_rank", load_rank());
}

// ---- entry ----

void Game_worldboss::entry_world_boss() {
    if (auto* com = Communicator::Instance(); com && com->chkInternet() != 1) return;
    battle::sound(&Sound::PlayButtonClick);
    run_timer.stop();
    if (!isGameover) return;
    // Picks the question from the local count: 2 used tries still ask for the free one, 3 ask for
    // rubies. The server has the final word in entry.
    if (store::get(keys::world_boss_count) > 2) {
        win_msgRuby_open();
    } else {
        win_msgFree_open();
    }
}

void Game_worldboss::win_msgFree_open() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_free, true);
}

void Game_worldboss::win_msgRuby_open() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_ruby, true);
}

void Game_worldboss::win_msgFree_close() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_free, false);
}

void Game_worldboss::win_msgRuby_close() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_ruby, false);
}

void Game_worldboss::win_msgFree_entry() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_free, false);
    // State is checked again because it may have changed while the question was open: a running
    // fight ends the attempt, and a used-up count switches to the ruby question.
    if (!isGameover) return;
    if (store::get(keys::world_boss_count) > 2) {
        win_msgRuby_open();
        return;
    }
    if (!is_running("entry")) start_routine("entry", entry(0));
}

void Game_worldboss::win_msgRuby_entry() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_msg_entry_ruby, false);
    if (!is_running("entry")) start_routine("entry", entry(1));
}

// `paid` is 0 for a free try and 1 for a ruby one, and travels under the key "free", so 1 there
// means not free. "ok" carries the new count, "nonfreeOk" accepts a paid try, "no" refuses, and
// any other reply does nothing.
engine::Routine Game_worldboss::entry(int paid) {
    auto r = co_await call(&Communicator::fn_chkWorldCnt, {{"free", paid}}, {.check = false});
    if (!r) co_return;
    engine::log("world boss entry: " + r.text());
    if (r->is("no")) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, "일일 도전 횟수를 초과하였습니다.");
        // Raising the local count to the limit makes the next press of the entry button offer the
        // ruby question.
        store::set(keys::world_boss_count, kFreeTries);
        store::save();
        try_count_text();
        co_return;
    }
    if (r->first_is("ok")) {
        auto count = r->int_at(1);
        if (!count) co_return;
        if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck_world_start()) co_return;
        store::set(keys::world_boss_count, *count);
        store::save();
        start_fight();
    } else if (r->first_is("nonfreeOk")) {
        if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck_world_start()) co_return;
        // The negative amount lowers the balance. The stored count is left as it is on this path.
        if (auto* gm = goodsManager::Instance()) gm->calcRuby(engine::BigInt(-kPaidPrice));
        start_fight();
    }
}

// Called from entry only, after the server has accepted the try. The total and its label are
// cleared first, so the display does not open on the previous fight's number.
void Game_worldboss::start_fight() {
    td = engine::BigInt();
    ui::set_text(txt_damage, numToStr::format(td));
    isGameover = false;
    stopGame();
    ui::show(winodw, false);
    if (auto* mm = MonsterManager::Instance()) {
        ui::show(mm->obj_monster_hp, false);
        ui::stop_effect(mm->bt_boss_effect);
    }
    start_move_scene();
    // The battle hooks from the constructor are registered under this flag.
    if (auto* sc = game_scene1::Instance()) sc->isWorldboss = true;
}

void Game_worldboss::set_backdrop() {
    if (auto* bg = background::Instance()) bg->setWorldBg();
}

void Game_worldboss::hide_target() {
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->obj_monster_grp_world_boss, false);
}

void Game_worldboss::enter_swap() {
    // Clears the main screen's guide panel out of the way; leave_swap brings it back.
    ui::show(boss_effect, false);
    ui::show(win_guide, false);
    ui::show(gpr_world_boss, true);
    // Uses the same wording as the timer prefix in damage_race_looks and starts from the full
    // time, 7 seconds, so the label is already right before the first tick.
    ui::set_text(txt_time, "종료까지 남은 시간 " + std::to_string(dun_max_time) + "초");
}

// ---- the fight ----

// The time-out: the result window, whose lines are this fight's once its reply is in (until then
// none of the last fight's stay), and the score sent 1.5 s later.
void Game_worldboss::open_win_dun_rst(bool) {
    // The fight counts as over from here, before the score is sent, so entry_world_boss no longer
    // turns the player away.
    isGameover = true;
    ui::set_text(result_myDeal, "");
    ui::set_text(result_myRank, "");
    ui::show(win_world_boss_result, true);
    start_routine("result", result());
}

// Reads td twice, once to send it and again to show it after the reply. Both result lines stay
// blank if the call fails or the reply lacks a rank.
engine::Routine Game_worldboss::result() {
    if (auto* l = loading_server::Instance()) l->showLoading();
    co_await engine::wait(1.5);
    auto r = co_await call(&Communicator::fn_setWorldrst, {{"world_boss_point", td}}, {.check = false});
    // Set before the reply is checked, so the next opening reloads the ranking even if the
    // cool-down is still running or this call failed.
    chk_rankRoad = true;
    if (!r) co_return;
    engine::log("world boss result: " + r.text());
    if (!r->first_is("ok") || !r->has(2)) co_return;
    ui::set_text(result_myDeal, numToStr::format(td));
    ui::set_text(result_myRank, r->field(1) + "위");
    // Clears count only once the server has accepted the score; the event goes out last, after
    // both counters are stored.
    battle::add_one(keys::total_worldclear);
    battle::add_one(keys::total_worldclear_mis_now);
    store::save();
    events().emit(WorldBossCleared{});
}

// ---- leaving ----

void Game_worldboss::win_exitWolrdBoss() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_world_boss_exit, true);
}

void Game_worldboss::noExitWolrdBoss() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_world_boss_exit, false);
}

// Serves both the exit question and the result window, so isGameover may already be true on
// arrival.
void Game_worldboss::okExitWolrdBoss() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_world_boss_exit, false);
    // A tap during the scene change is ignored, so leaving cannot cut into a move that is still
    // under way.
    if (is_running(looks().move_stg_scene)) return;
    leave();
    isGameover = true;
}

void Game_worldboss::leave_swap() {
    if (auto* d = Game_dungeon::Instance()) {
        ui::show(d->win_dun_explain, false);
        ui::show(d->win_exit_dungeon, false);
    }
    // At guide value 13 the panel stays as enter_swap left it, hidden.
    if (store::get(keys::guide) != 13) ui::show(win_guide, true);
    ui::show(gpr_world_boss, false);
}

// ---- the battle's share ----

void Game_worldboss::spawn_target(MonsterManager& mm) {
    // The total starts again when the boss appears, so nothing added between entry and spawn
    // counts towards the score.
    td = engine::BigInt();
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_dun1, false);
    ui::show(mm.obj_monster_hp_dun1, false);
    ui::show(mm.obj_monster_grp_world_boss, true);
}

// Each hit counts in full, with no health to cap it: hits of 1200 and 800 bring td from 0 to 2000.
// BigInt keeps large totals from overflowing.
void Game_worldboss::take_hit(MonsterManager& mm, const engine::BigInt& power) {
    mm.bump(mm.obj_monster_world_boss, 0.95f, "motionBack_world_boss",
            &MonsterManager::motionBack_world_boss);
    td += power;
    ui::set_text(txt_damage, numToStr::format(td));
}

}  // namespace game
