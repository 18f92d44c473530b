/*
 * Runs a ten-second damage duel against another player's stored record. The window loads the
 * ranking, at a limited rate, and starts a duel; chk_ticket then asks the server for an opponent,
 * checks the whole reply, unpacks the record into the pvp_usr fields and starts the scene change.
 * During the fight the battle calls back through the handlers registered in the constructor, which
 * place the opponent and add up hits. At time-out both totals go to the server, whose answer
 * decides win or lose. The ticket count is kept in the store and refreshed from server replies.
 */
#include "game/modes/game_pvp.hpp"

#include <string_view>

#include "common/account/login_record.hpp"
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
#include "game/core/data_manager.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/damage_race.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kNoTicket = "입장권이 부족합니다.";
constexpr const char* kFailed = "통신에 실패하였습니다.";
constexpr std::string_view kTicketSep = "[ticket**]";

// Copies each piece into a string of its own, so the lists kept in the members do not depend on
// the record text they were cut from.
std::vector<std::string> list_of(std::string_view text, std::string_view sep) {
    std::vector<std::string> out;
    for (std::string_view e : rules::split(text, sep)) out.emplace_back(e);
    return out;
}

// A position past the end and a text that is not a number both read as 0, so a short list needs no
// special case.
int entry(const std::vector<std::string>& list, std::size_t i) {
    return i < list.size() ? rules::parse_int32(list[i]).value_or(0) : 0;
}

// Entry i goes to the i-th member named, so the order of the names is the order in the record.
// With "3,0,12" and five members they become 3, 0, 12, 0, 0.
void set_ints(const std::vector<std::string>& list, game_pvp& p,
              std::initializer_list<int game_pvp::*> into) {
    std::size_t i = 0;
    for (int game_pvp::*f : into) p.*f = entry(list, i++);
}

}  // namespace

// The isPvP flag appears twice: in the run values given to ModeRun and as the key under which the
// battle handlers are registered.
game_pvp::game_pvp() : ModeRun(*this, damage_race_looks(&game_scene1::isPvP, "pvp_timer")) {
    dun_max_time = 10;
    dun_now_time = 10;
    // Only the single instance registers with the battle. The handlers capture this, and a second
    // object would otherwise register its own pair for the same flag.
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isPvP,
                               {.spawn = [this](MonsterManager& mm) { spawn_opponent(mm); },
                                .hit = [this](MonsterManager&, const engine::BigInt& p) { take_hit(p); }});
}

// Windows and dialogs hang under parent, while the duel's display hangs under field with the
// battle. Button callbacks refer to the component, which sits on the object above the windows.
game_pvp& game_pvp::create(GameObject& parent, GameObject& field) {
    GameObject& obj = ui::full(parent, "game_pvp");
    game_pvp& g = obj.add_component<game_pvp>();

    // The window: tickets, the duel button, the ranking and the reward table.
    GameObject& win = race_window(
        obj, "window_pvp", "대전", [&g] { g.closeWin(); }, "랭킹", [&g] { g.openRank(); }, "보상표",
        [&g] { g.openRwdTable(); });
    GameObject& panel = ui::panel_of(win);
    g.txt_pvp_ticket = &race_label(panel, "txt_pvp_ticket", "", 230, 440, 160, 28);
    ui::button(
        panel, "bt_start", "대전 시작", 0, -500, [&g] { g.startPvp(); }, 280, 80);

    GameObject& rank = race_page(panel, "win_pvp_rank");
    GameObject& mine = ui::place(rank, "my_row", 0, 400, 640, 60);
    mine.add_image("box_rank_row");
    g.my_rank = &race_label(mine, "my_rank", "", -230, 0, 140, 26);
    g.my_nickname = &race_label(mine, "my_nickname", "", 0, 0, 300, 26);
    g.my_point = &race_label(mine, "my_point", "", 230, 0, 140, 26);
    // The list has kRankRows rows, the same limit at which parse_rank stops keeping lines.
    g.usr_rank_info = race_rank_rows(rank, "usr_rank_info_", -40, 780, kRankRows);
    g.win_pvp_rank = &rank;
    g.win_pvp_rwd_table = &race_page(panel, "win_pvp_rwd_table",
                                     "대전 보상\n\n승리 : 랭킹 점수 +3점\n패배 : 랭킹 점수 -1점\n\n대전을 "
                                     "마칠 때마다 루비 200개를 받습니다.\n"
                                     "입장권 1장으로 한 번 대전할 수 있습니다.");
    g.window_pvp = &win;

    // The duel screen over the battle field: both names and grades, both totals, the time.
    GameObject& widget = ui::full(field, "pvp_widget");
    g.txt_time = &race_label(widget, "txt_time", "", 0, 190, 420, 30);
    g.img_game_myMark = &ui::image(widget, "img_game_myMark", "", -250, 140, 48, 48);
    g.txt_game_myNick =
        &race_label(widget, "txt_game_myNick", "", -110, 140, 180, 24, engine::Text::Align::Left);
    g.txt_total_dam =
        &race_label(widget, "txt_total_dam", "0", -110, 104, 180, 26, engine::Text::Align::Left);
    g.img_game_usrMark = &ui::image(widget, "img_game_usrMark", "", 250, 140, 48, 48);
    g.txt_game_usrNick =
        &race_label(widget, "txt_game_usrNick", "", 110, 140, 180, 24, engine::Text::Align::Right);
    g.txt_total_dam_enemy =
        &race_label(widget, "txt_total_dam_enemy", "0", 110, 104, 180, 26, engine::Text::Align::Right);
    g.txt_game_usrRank =
        &race_label(widget, "txt_game_usrRank", "", 110, 70, 180, 22, engine::Text::Align::Right);
    ui::button(
        widget, "bt_exit", "나가기", 290, -240, [&g] { g.win_exitPvP(); }, 120, 56);
    // Hidden until enter_swap shows it during the scene change; leave_swap hides it again.
    widget.set_active(false);
    g.pvp_widget = &widget;

    g.win_pvp_exit = &race_confirmation(
        obj, "win_pvp_exit", "대전을 포기하고 나가시겠습니까?\n결과는 기록되지 않습니다.", "나가기",
        [&g] { g.okExitPvP(); }, [&g] { g.noExitPvP(); });

    GameObject& result = ui::window(obj, "win_pvp_result", 600, 620, ui::Back::stays);
    GameObject& rp = ui::panel_of(result);
    ui::text(rp, "txt_title", "대전 결과", 250, 500, 60, 36);
    // Both captions stand at the same spot, so no more than one may be active. They start hidden
    // and pvp_result turns on the one that fits.
    g.win_pvp_result_win = &race_label(rp, "win_pvp_result_win", "승리", 0, 160, 300, 56);
    ui::set_text_color(g.win_pvp_result_win, engine::Color::rgba8(239, 184, 74, 255));
    g.win_pvp_result_lose = &race_label(rp, "win_pvp_result_lose", "패배", 0, 160, 300, 56);
    ui::set_text_color(g.win_pvp_result_lose, engine::Color::rgba8(150, 150, 170, 255));
    g.win_pvp_result_win->set_active(false);
    g.win_pvp_result_lose->set_active(false);
    g.txt_pvp_result_usrNick = &race_label(rp, "txt_pvp_result_usrNick", "", 0, 80, 500, 28);
    g.txt_pvp_result_point = &race_label(rp, "txt_pvp_result_point", "", 0, 20, 500, 30);
    g.txt_pvp_result_ticket = &race_label(rp, "txt_pvp_result_ticket", "", 0, -40, 500, 28);
    // A new duel goes through startPvp again, with its mode gate and ticket test, and that call
    // also closes this window.
    ui::button(
        rp, "bt_again", "다시 대전", -130, -220, [&g] { g.startPvp(); }, 220, 76);
    ui::button(
        rp, "bt_exit", "나가기", 130, -220, [&g] { g.okExitPvP(); }, 220, 76);
    // One window under two pointers; the methods here show and hide it through win_pvp_result.
    g.win_pvp_result = &result;
    g.win_dungeon_rst = &result;

    // The leave fade; the enter fade is the world boss's.
    g.scene_move_eft = &race_fade_overlay(obj);
    return g;
}

void game_pvp::start() {
    // Loading is allowed from the start, so the first opening of the window fetches the ranking
    // without a wait.
    currentAutoCoolTime = 0;
    isLoadRank = true;
    ticket_text();
}

// The count appears in the lobby and in the result window, so both labels are written together.
// Call this after each change of the stored count; 3 reads as "x3장".
void game_pvp::ticket_text() {
    const std::string t = "x" + std::to_string(store::get(keys::pvp_ticket)) + "장";
    ui::set_text(txt_pvp_ticket, t);
    ui::set_text(txt_pvp_result_ticket, t);
}

// ---- the window ----

void game_pvp::openWin() {
    // The stored ticket count is shown at once, and a loaded ranking brings a fresh one. When
    // offline the window still opens, with the ranking it last held.
    battle::sound(&Sound::PlayButtonArt2);
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck_pvp()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_pvp, true);
    ui::show(win_pvp_rank, true);
    ui::show(win_pvp_rwd_table, false);
    ticket_text();
    if (auto* com = Communicator::Instance(); com && com->chkInternet() != 1) return;
    rank_or_refusal();
}

void game_pvp::openRank() {
    ui::show(win_pvp_rank, true);
    ui::show(win_pvp_rwd_table, false);
    if (auto* com = Communicator::Instance(); com && com->chkInternet() != 1) return;
    battle::sound(&Sound::PlayButtonClick);
    rank_or_refusal();
}

void game_pvp::openRwdTable() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_pvp_rank, false);
    ui::show(win_pvp_rwd_table, true);
}

void game_pvp::closeWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_pvp, false);
}

// Either starts a load or tells the player how long to wait.
void game_pvp::rank_or_refusal() {
    if (!isLoadRank) {
        // The counter stands one past the limit for its last second: never a negative wait.
        const int left = std::max(0, static_cast<int>(autoLoadTimeTrem - currentAutoCoolTime));
        battle::toast(&alert_toast::alarm_msg, std::to_string(left) + "초 후에 랭킹이 갱신됩니다.");
        return;
    }
    // isLoadRank stays true until an answer has been accepted, so this test is what keeps a second
    // tap from sending another request meanwhile.
    if (!is_running("load_rank")) start_routine("load_rank", load_rank());
}

// Expects the ranking lines, the ticket separator and a count. The first line is the player's own
// and goes to me, the others to rows. A bad count or a line with fewer than three fields rejects
// the whole text, so a half-read list is never shown.
std::optional<game_pvp::Ranking> game_pvp::parse_rank(const std::string& text) {
    Reply parts(text, kTicketSep);
    if (parts.size() != 2) return std::nullopt;
    auto ticket = parts.int_at(1);
    if (!ticket) return std::nullopt;
    Reply lines(parts[0], reply_sep::line);
    Ranking r;
    r.ticket = *ticket;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Reply f(lines[i], reply_sep::comma_tag);
        if (f.size() < 3) return std::nullopt;
        RankRow row{f[0], f[1], f[2]};
        if (i == 0) {
            // Lines beyond kRankRows are still checked for their fields but not kept.
            r.me = std::move(row);
        } else if (r.rows.size() < static_cast<std::size_t>(kRankRows)) {
            r.rows.push_back(std::move(row));
        }
    }
    return r;
}

engine::Routine game_pvp::load_rank() {
    auto r = co_await call(&Communicator::fn_pvp_rank, {}, {.sep = kTicketSep, .check = false});
    // A call reported as a duplicate ends quietly, without the failure message.
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("pvp rank: " + std::to_string(r.text().size()) + " bytes");
    std::optional<Ranking> ranking;
    if (r && !r->is_db_failure()) ranking = parse_rank(r.text());
    if (!ranking) {
        // "DB 선택 실패", no answer or a broken list: the list stays as it was and may be loaded again.
        battle::toast(&alert_toast::alarm_msg, kFailed);
        co_return;
    }
    ui::set_text(my_rank, ranking->me.rank + "위");
    ui::set_text(my_nickname, ranking->me.nickname);
    ui::set_text(my_point, ranking->me.point);
    // Goes over the rows on screen, not those received: with 20 entries, row 21 and later are
    // blanked, so no names of an earlier, longer list remain. Children 0, 1 and 2 are rank,
    // nickname and score.
    for (std::size_t i = 0; i < usr_rank_info.size(); ++i) {
        GameObject* row = usr_rank_info[i];
        const RankRow* rr = i < ranking->rows.size() ? &ranking->rows[i] : nullptr;
        ui::set_text(row ? row->child(0) : nullptr, rr ? rr->rank + "위" : "");
        ui::set_text(row ? row->child(1) : nullptr, rr ? rr->nickname : "");
        ui::set_text(row ? row->child(2) : nullptr, rr ? rr->point : "");
    }
    store::set(keys::pvp_ticket, ranking->ticket);
    store::save();
    ticket_text();
    // Closes the gate until the counter has run out. This happens only after a good answer, so a
    // failed load costs no waiting time.
    isLoadRank = false;
    // An earlier counter is stopped first; two running together would both advance the same field.
    stop_routine("Auto_CoolTimeCounter");
    start_routine("Auto_CoolTimeCounter", Auto_CoolTimeCounter());
}

// The count goes up before each wait and the loop includes the limit, so the gate opens one second
// after the limit: a limit of 30 takes 31 passes. Right after a load the counter is already 1 and
// the message would say 29.
engine::Routine game_pvp::Auto_CoolTimeCounter() {
    currentAutoCoolTime = 0;
    while (currentAutoCoolTime <= autoLoadTimeTrem) {
        currentAutoCoolTime += 1;
        co_await engine::wait(1.0);
    }
    isLoadRank = true;
}

// ---- the duel ----

void game_pvp::startPvp() {
    // The mode gate leaves the duel itself out, so another duel from the result window goes on;
    // it keeps a duel from starting beside another mode whose entry left this window open.
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck_pvp()) return;
    // A quick refusal from the stored count that spares a request. The server's reply in
    // chk_ticket still has the last word.
    if (store::get(keys::pvp_ticket) <= 0) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kNoTicket);
        return;
    }
    // Keeps a second tap from asking for another opponent while the first request is under way.
    if (is_running("chk_ticket")) return;
    ui::show(window_pvp, false);
    ui::show(win_pvp_result, false);
    start_routine("chk_ticket", chk_ticket());
}

// Tests the record's fields without changing anything and puts the reason for a refusal in error.
// chk_ticket calls it before setUstinfo, which reads whatever it cannot parse as empty or 0.
bool game_pvp::check_record(const std::string& record, std::string* error) {
    return rules::check_record_fields(record, rules::kOpponentRecordFields, rules::opponent_record_reads(),
                                      error);
}

// Unpacks a record whose fields are separated by dots and are known by position alone, so each
// index here must match the record's layout. Grade and rank are not in the record; the caller
// takes them from the status line.
void game_pvp::setUstinfo(const std::string& record, int grade, int rank) {
    const auto f = rules::split(record, ".");
    // A position past the end gives an empty text instead of reading outside the list.
    auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string_view(); };
    const std::string nick(field(12));
    ui::set_text(txt_game_usrNick, nick);
    // The opponent's stage rank under its name, in place of the check's "Loading...".
    ui::set_text(txt_game_usrRank, "랭킹 " + std::to_string(rank) + "위");
    // Stored because the result window and the result request read the opponent's name from the
    // store.
    store::set(keys::usr_nickname, nick);
    store::save();
    ui::set_text(txt_game_myNick, store::get(keys::nickname));
    if (auto* r = Game_rank::Instance()) {
        // The player's current mark comes from data_manager when it exists, otherwise from the
        // last stored value.
        const int mine = data_manager::Instance() ? data_manager::Instance()->mark : store::get(keys::mark);
        ui::set_sprite(img_game_myMark, r->mark_sprite(mine));
        ui::set_sprite(img_game_usrMark, r->mark_sprite(grade));
    }
    // Most lists are cut at commas, but field 14 is cut at slashes. The raw lists stay in members,
    // and some are also spread over single fields further down.
    pvp_usrSupply = list_of(field(7), ",");
    pvp_usrEnhence = list_of(field(8), ",");
    pvp_usrEquipment = list_of(field(10), ",");
    pvp_usrPackage = list_of(field(14), "/");
    pvp_usrOrder = list_of(field(26), ",");
    pvp_usr_speicalEnhence = list_of(field(42), ",");
    pvp_usr_ItemEnhence = list_of(field(48), ",");
    pvp_usrEnhence2 = list_of(field(49), ",");
    pvp_usrFood = list_of(field(53), ",");
    pvp_usrOrder2 = list_of(field(55), ",");
    pvp_usrParch = list_of(field(62), ",");
    pvp_usr_speicalEnhence2 = list_of(field(64), ",");
    pvp_usr_ItemEnhence2 = list_of(field(65), ",");
    pvp_usr_Bullet = list_of(field(67), ",");
    // These fields hold one number each; an empty or unreadable one becomes 0.
    auto single = [&field](std::size_t i) { return rules::parse_int32(field(i)).value_or(0); };
    pvp_usr_jjam_tiger = single(45);
    pvp_usrJjam_tiger2 = single(50);
    pvp_usrJjam_tiger3 = single(56);
    pvp_usrJjam_tiger4 = single(57);
    pvp_usr_char_lv = single(69);
    set_ints(pvp_usrEquipment, *this,
             {&game_pvp::pvp_usr_e_helmet, &game_pvp::pvp_usr_e_jjokki, &game_pvp::pvp_usr_e_gun,
              &game_pvp::pvp_usr_e_hand, &game_pvp::pvp_usr_e_foot});
    // Records of accounts from before the knife have five entries.
    pvp_usr_e_knife = pvp_usrEquipment.size() >= 6 ? entry(pvp_usrEquipment, 5) : 0;
    // The order of the names below follows the order inside the record's list, not their meaning,
    // so moving one shifts values between abilities.
    set_ints(
        pvp_usr_speicalEnhence, *this,
        {&game_pvp::pvp_usr_ability_atk, &game_pvp::pvp_usr_ability_cri, &game_pvp::pvp_usr_ability_pass,
         &game_pvp::pvp_usr_ability_head, &game_pvp::pvp_usr_jjambab_lv, &game_pvp::pvp_usr_ability_super});
    set_ints(
        pvp_usr_ItemEnhence, *this,
        {&game_pvp::pvp_usr_gun_enhence, &game_pvp::pvp_usr_jjokki_enhence, &game_pvp::pvp_usr_helmet_enhence,
         &game_pvp::pvp_usr_gun_enhence2, &game_pvp::pvp_usr_jjokki_enhence2,
         &game_pvp::pvp_usr_helmet_enhence2, &game_pvp::pvp_usr_item_enhence3,
         &game_pvp::pvp_usr_knife_enhence, &game_pvp::pvp_usr_knife_enhence2});
    set_ints(
        pvp_usr_speicalEnhence2, *this,
        {&game_pvp::pvp_usr_ability_atk2, &game_pvp::pvp_usr_ability_cri2, &game_pvp::pvp_usr_ability_pass2,
         &game_pvp::pvp_usr_ability_head2, &game_pvp::pvp_usr_ability_super2});
    set_ints(pvp_usr_ItemEnhence2, *this,
             {&game_pvp::pvp_usr_gun_enhence3, &game_pvp::pvp_usr_jjokki_enhence3,
              &game_pvp::pvp_usr_helmet_enhence3, &game_pvp::pvp_usr_knife_enhence3,
              &game_pvp::pvp_usr_gun_enhence4, &game_pvp::pvp_usr_jjokki_enhence4,
              &game_pvp::pvp_usr_helmet_enhence4, &game_pvp::pvp_usr_knife_enhence4});
}

// Fetches an opponent and enters the duel. The loading cover is taken away as soon as the call
// returns, ahead of every exit, so no refusal can leave it on screen.
engine::Routine game_pvp::chk_ticket() {
    auto* loading = loading_server::Instance();
    if (loading) loading->showPvpLoading();
    ui::set_text(txt_game_usrNick, "Loading...");
    ui::set_text(txt_game_usrRank, "Loading...");
    // Totals and names of the previous duel are cleared before the wait, so they cannot show while
    // the new opponent is being fetched.
    int_total_dam_enemy = engine::BigInt();
    int_total_dam = engine::BigInt();
    ui::set_text(txt_total_dam_enemy, "0");
    ui::set_text(txt_total_dam, "0");
    auto r = co_await call(&Communicator::fn_chk_pvp_ticket, {},
                           {.sep = reply_sep::line, .overlay = Overlay::none, .check = false});
    if (auto* l = loading_server::Instance()) l->hidenPvpLoading();
    if (r.failure() == CallFailure::dup) co_return;
    // Logs the status line alone, not the record behind it. Without a separator find returns npos
    // and substr keeps the whole text.
    engine::log("pvp ticket: " + r.text().substr(0, r.text().find("[line**]")));
    if (!r) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kFailed);
        co_return;
    }
    // The first line is a comma-tagged status whose first word decides the path; the opponent's
    // record is in the second line. The notice for insp2 comes with the reply, while the one for
    // insp is fixed text.
    Reply status(r->field(0), reply_sep::comma_tag);
    const std::string& head = status[0];
    if (head == "insp2") {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, status.has(2) ? status[1] : std::string());
        co_return;
    }
    if (head == "insp") {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, "23:50 ~ 24:10에는 입장이 불가합니다.");
        co_return;
    }
    if (head == "no") {
        // A refusal can carry the server's ticket count. Taking it corrects a stored count that
        // had let startPvp go ahead.
        if (auto t = status.int_at(1)) {
            store::set(keys::pvp_ticket, *t);
            store::save();
        }
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kNoTicket);
        ticket_text();
        co_return;
    }
    if (head != "ok") co_return;
    // The whole reply checked before anything changes: the counts of the status, then the record.
    auto tickets = status.int_at(1);
    // Positions 6, 7 and 8 give the number of users, the opponent's rank and its stage, from which
    // getGrade works out the grade for the mark.
    auto users = status.int_at(6);
    auto rank = status.int_at(7);
    auto stage = status.int_at(8);
    std::string error;
    if (!tickets || !users || !rank || !stage || r->size() < 2 || !check_record(r->field(1), &error)) {
        engine::log("pvp ticket: the opponent reply was refused" + (error.empty() ? "" : ": " + error));
        // Even when the opponent is refused, a readable ticket count is kept, so the labels follow
        // the server's number.
        if (tickets) {
            store::set(keys::pvp_ticket, *tickets);
            store::save();
            ticket_text();
        }
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kFailed);
        co_return;
    }
    store::set(keys::pvp_ticket, *tickets);
    store::save();
    auto* ranks = Game_rank::Instance();
    // Without the ranking object the grade falls back to 0.
    const int grade = ranks ? ranks->getGrade(*stage, *rank, *users) : 0;
    setUstinfo(r->field(1), grade, *rank);
    ticket_text();
    int_total_dam_enemy = engine::BigInt();
    int_total_dam = engine::BigInt();
    // The labels are crossed with the totals by name: txt_total_dam, under the player's own
    // nickname, shows int_total_dam_enemy. take_hit writes it the same way.
    ui::set_text(txt_total_dam_enemy, numToStr::format(int_total_dam));
    ui::set_text(txt_total_dam, numToStr::format(int_total_dam_enemy));
    // The field is emptied and the running fight stopped before the fade begins, so neither the
    // old opponent nor the monster's health bar is carried into the duel.
    hide_target();
    stopGame();
    ui::show(window_pvp, false);
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->obj_monster_hp, false);
    // The enter fade goes through the world boss's overlay, the leave fade through the duel's own.
    GameObject* own = scene_move_eft;
    // scene_move_eft points at the other overlay only while start_move_scene is being called and
    // is put back straight after, so leaving uses the duel's own. Without a world boss object both
    // fades use the duel's.
    if (auto* wb = Game_worldboss::Instance()) scene_move_eft = wb->scene_move_eft;
    start_move_scene();
    scene_move_eft = own;
    if (auto* sc = game_scene1::Instance()) sc->isPvP = true;
}

// The duel's stopGame also takes the opponent off the field.
void game_pvp::hide_target() {
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->pvp_usr, false);
}

void game_pvp::set_backdrop() {
    if (auto* bg = background::Instance()) bg->setWorldBg();
}

void game_pvp::enter_swap() {
    // The world boss guide would lie over the battle display, so it is hidden here; leave_swap
    // brings it back.
    if (auto* wb = Game_worldboss::Instance()) {
        ui::show(wb->win_guide, false);
    }
    ui::show(pvp_widget, true);
}

// The time-out: the result window, whose lines are this duel's once its reply is in (until then
// none of the last duel's stay), and both totals sent.
void game_pvp::open_win_dun_rst(bool) {
    // The flag passed in is ignored: the clock only ends the duel, and win or lose is known once
    // the server has compared the totals.
    ui::show(win_pvp_result_win, false);
    ui::show(win_pvp_result_lose, false);
    ui::set_text(txt_pvp_result_point, "");
    ui::set_text(txt_pvp_result_usrNick, store::get(keys::usr_nickname));
    ui::show(win_pvp_result, true);
    start_routine("pvp_result", pvp_result());
}

// Sends the totals through str() and not in the shortened form used for labels. The reply is read
// as "ok", tickets, outcome and points; a failed or incomplete one ends here with both captions
// hidden and no rubies added.
engine::Routine game_pvp::pvp_result() {
    auto r = co_await call(&Communicator::fn_chk_pvp_result,
                           {{"enemy_damage", int_total_dam_enemy.str()},
                            {"my_damage", int_total_dam.str()},
                            {"usr_nickname", store::get(keys::usr_nickname)}},
                           {.check = false});
    if (!r) co_return;
    engine::log("pvp result: " + r.text());
    if (!r->first_is("ok")) co_return;
    auto tickets = r->int_at(1);
    if (!tickets || !r->has(4)) co_return;
    store::set(keys::pvp_ticket, *tickets);
    store::save();
    ticket_text();
    ui::set_text(txt_pvp_result_usrNick, store::get(keys::usr_nickname));
    // Paid for each duel with an accepted reply, before the outcome is read, so winner and loser
    // get the same 200.
    if (auto* gm = goodsManager::Instance()) gm->calcRuby(engine::BigInt(200));
    const std::string& outcome = r->field(2);
    if (outcome == "win") {
        ui::show(win_pvp_result_win, true);
        ui::show(win_pvp_result_lose, false);
        // The change is fixed text and the number in brackets comes from the reply: a win with 120
        // in field 3 reads "+3점(120)". An outcome other than win or lose leaves the line empty.
        ui::set_text(txt_pvp_result_point, "+3점(" + r->field(3) + ")");
    } else if (outcome == "lose") {
        ui::show(win_pvp_result_win, false);
        ui::show(win_pvp_result_lose, true);
        ui::set_text(txt_pvp_result_point, "-1점(" + r->field(3) + ")");
    }
}

void game_pvp::win_exitPvP() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_pvp_exit, true);
}

void game_pvp::noExitPvP() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_pvp_exit, false);
}

// Serves both the confirmation and the result window, so it hides the two of them whichever was
// used.
void game_pvp::okExitPvP() {
    ui::show(win_pvp_result, false);
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_pvp_exit, false);
    // While a scene change is running a second tap only closes the windows and does not start
    // another leave.
    if (is_running(looks().move_stg_scene)) return;
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->obj_monster_grp_world_boss, false);
    leave();
}

// Undoes enter_swap: the duel display goes and the world boss guide returns, except while the
// stored guide value is 13. Dungeon windows that may be open are closed as well.
void game_pvp::leave_swap() {
    if (auto* d = Game_dungeon::Instance()) {
        ui::show(d->win_dun_explain, false);
        ui::show(d->win_exit_dungeon, false);
    }
    if (auto* wb = Game_worldboss::Instance()) {
        if (store::get(keys::guide) != 13) ui::show(wb->win_guide, true);
    }
    ui::show(pvp_widget, false);
}

// ---- the battle's share ----

// No target: the opponent stands in its place and fires back; the duel's clock ends the fight.
void game_pvp::spawn_opponent(MonsterManager& mm) {
    // Zeroed again at the start of the fight itself, so the totals hold only hits made after the
    // opponent has been placed.
    int_total_dam_enemy = engine::BigInt();
    int_total_dam = engine::BigInt();
    ui::set_text(txt_total_dam_enemy, "0");
    ui::set_text(txt_total_dam, "0");
    mm.setPvpUsr();
    if (auto* sc = game_scene1::Instance()) sc->startPvp();
    // Set last, once the opponent is on the field and the scene's duel has been started.
    mm.isalive = true;
}

// Called for each hit with its power. The sum is a BigInt, so it cannot overflow, and the label
// under the player's name is rewritten at every hit. This is the total later sent as enemy_damage.
void game_pvp::take_hit(const engine::BigInt& power) {
    int_total_dam_enemy += power;
    ui::set_text(txt_total_dam, numToStr::format(int_total_dam_enemy));
}

}  // namespace game
