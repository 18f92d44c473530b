/*
 * Runs the dungeon mode: six kinds of five levels, fought as timed battles against a number of
 * targets or swept at once for rubies. setInit() fills the tables; nowTab and nowSubTab, both
 * counted from 1, hold the current choice. A run goes from startDungeon() through the entry
 * request and enter_run() to the battle hooks, where kills count down until isDunClear() opens the
 * result and the server is asked for the reward. A sweep skips the battle but shares
 * apply_reward(). Both need isGameover to be true before they begin, and pending flags keep their
 * requests from overlapping.
 */
#include "game/modes/Game_dungeon.hpp"

#include <string>

#include "common/data/cell.hpp"
#include "common/modes/dungeon_levels.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/Game_order.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/background.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}
void refuse(const std::string& msg) {
    refusal_sound();
    toast(msg);
}

constexpr const char* kNoTicket = "입장권이 부족합니다.";
constexpr const char* kNoRuby = "루비가 부족합니다.";
constexpr const char* kCountUsedUp = "지정 횟수를 모두 소진하여 던전을 종료합니다.";

// The settings this mode hands to ModeRun. Designated initialisers have to keep the order in which
// Looks declares its members, or the code does not compile.
ModeRun::Looks dungeon_looks() {
    return ModeRun::Looks{.flag = &game_scene1::isDungeon,
                          .run_timer = "dungeon_timer",
                          .timer_prefix = "제한 시간 (",
                          .timer_suffix = ")",
                          .restart_seconds = Game_dungeon::kRestartSeconds,
                          .next_label = "재도전",
                          .auto_key = &keys::dun_auto};
}

// The equipment tab of the enhancement screen repaints its materials when it is the one shown.
void repaint_equipment_tab() {
    auto* ge = game_enhence::Instance();
    auto* tm = tab_manager::Instance();
    if (ge && tm && ge->now_enhence_tab == 2 && tm->int_nowtab == 0) {
        // Repaints through the tab's own press handler, so whatever a press on that tab does
        // happens here as well.
        ge->click_bt(2);
        engine::log("장비강화 탭 call");
    }
}

}  // namespace

Game_dungeon::Game_dungeon() : ModeRun(*this, dungeon_looks()) {
    // A component that is not the instance registers no battle hooks and fills no tables. The
    // hooks capture this, so they must not be called once the component is gone.
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isDungeon,
                               {.target = &MonsterManager::obj_monster_grp_dun1,
                                .bar = &MonsterManager::obj_monster_hp_dun1,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [this](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager& mm) { count_kill(mm); }});
    setInit();
}

// ---- the tables ----

void Game_dungeon::setInit() {
    using L = std::array<std::string, kLevels>;
    using N = std::array<int, kLevels>;
    // x12 is the text form of dungeon::kMultiplier and has to agree with it: a run's result shows
    // the text, while a sweep multiplies the number by its runs.
    const L x12 = {"x1", "x3", "x5", "x8", "x12"};
    const N n12 = dungeon::kMultiplier;
    const L x9 = {"x1", "x3", "x5", "x7", "x9"};
    const L x600 = {"x50", "x150", "x250", "x400", "x600"};
    auto medals = [](const std::string& family) {
        L names;
        for (int i = 0; i < kLevels; ++i)
            names[static_cast<std::size_t>(i)] = "제" + std::to_string(i + 1) + " " + family;
        return names;
    };
    // Aggregate initialisation goes by position, so a member added in the middle of Kind would
    // shift the values after it. Empty braces leave empty strings or zeros.
    kinds[0] = {"고지 전투",
                "고지 전투에서 적군의 탱크를 저지하세요.",
                "(충무무공 훈장)",
                {"1-20", "1-40", "2-20", "2-40", "3-20"},
                {},
                x12,
                n12,
                {},
                {},
                medals("충무무공 훈장")};
    kinds[1] = {"황야 전투",
                "황야 전투에서 무장세력을 처단하세요.",
                "(화랑무공 훈장)",
                {"4-50", "5-30", "6-10", "6-40", "7-20"},
                {},
                x12,
                n12,
                {},
                {},
                medals("화랑무공 훈장")};
    // A material kind has two rewards: the first label list belongs to the stones, the second to
    // the fragments. At level 5 the window shows "x9" and "x600". These are display texts; the
    // amounts credited come from the server's reply.
    kinds[2] = {"해상 전투",
                "해상에 침투한 무장공비를 사살하세요.",
                "(장비강화 재료)",
                {"7-50", "8-20", "8-40", "9-10", "9-50"},
                {},
                x9,
                {},
                x600,
                {},
                {"강화석", "강화파편", "", "", ""}};
    kinds[3] = {"황야 전투Ⅱ",
                "황야 전투Ⅱ에서 무장세력을 처단하세요.",
                "(보국 훈장)",
                {"7-50", "8-10", "8-30", "9-1", "9-30"},
                {},
                x12,
                n12,
                {},
                {},
                medals("보국 훈장")};
    kinds[4] = {"해상 전투Ⅱ",
                "해상에 침투한 무장공비를 사살하세요.",
                "(장비강화 재료)",
                {"9-50", "10-20", "10-40", "11-10", "11-30"},
                {},
                x9,
                {},
                x600,
                {},
                {"특수강화석", "강화파편", "", "", ""}};
    L bullets;
    for (int i = 0; i < kLevels; ++i)
        bullets[static_cast<std::size_t>(i)] = "일반총알 " + std::to_string(i + 1) + "번";
    kinds[5] = {"대테러작전",
                "테러범을 진압하여 인질을 구출하세요.",
                "(일반 총알)",
                {"11-50", "12-30", "13-10", "13-40", "14-20"},
                {},
                x12,
                n12,
                {},
                {},
                bullets};

    for (int k = 1; k <= kKinds; ++k) {
        Kind& kind = kinds[static_cast<std::size_t>(k - 1)];
        kind.int_dun_con = dungeon::kLevelStep[static_cast<std::size_t>(k - 1)];
        // This threshold serves twice: it is the step a sweep requires and, in spawn_target(), the
        // row of the hit-point table. Changing a sweep's requirement therefore also changes how
        // tough that level's targets are.
        kind.int_dun_clear_con = dungeon::kSweepStep[static_cast<std::size_t>(k - 1)];
    }

    // Five consecutive icons from `first` on: medal_icons(6) gives hoonjang_6 to hoonjang_10.
    auto medal_icons = [](int first) {
        std::vector<std::string> v;
        for (int i = 0; i < kLevels; ++i) v.push_back("medals/hoonjang_" + std::to_string(first + i));
        return v;
    };
    std::vector<std::string> bullet_icons;
    for (int i = 1; i <= kLevels; ++i) bullet_icons.push_back("dungeon/bullet_" + std::to_string(i));
    // One icon list per kind, in slot order. The material kinds have two entries instead of five,
    // so the windows read the lists through battle::at with an empty name as the fallback.
    spr_list = {medal_icons(1),
                medal_icons(6),
                {"dungeon/enhence_stone", "dungeon/enhence_pieace"},
                medal_icons(11),
                {"dungeon/spl_enhence_stone", "dungeon/enhence_pieace"},
                bullet_icons};
    // Cleared because the loop appends; a second setInit() would otherwise leave twelve backdrops.
    spr_bg_dun.clear();
    for (int k = 1; k <= kKinds; ++k) spr_bg_dun.push_back("dungeon/bg_dun" + std::to_string(k));
    // Medals 1 to 10, the two materials, medals 11 to 15, the special stone, bullets 1 to 5.
    spr_pass_rwd = medal_icons(1);
    // Counted from 0, kind 1's medals are 0 to 4, kind 2's 5 to 9, the stone 10, the fragments 11,
    // kind 4's medals 12 to 16, the special stone 17 and the bullets 18 to 22. apply_reward() uses
    // these positions as plain numbers, so the order here cannot change alone.
    for (const auto& s : medal_icons(6)) spr_pass_rwd.push_back(s);
    spr_pass_rwd.push_back("dungeon/enhence_stone");
    spr_pass_rwd.push_back("dungeon/enhence_pieace");
    for (const auto& s : medal_icons(11)) spr_pass_rwd.push_back(s);
    spr_pass_rwd.push_back("dungeon/spl_enhence_stone");
    for (const auto& s : bullet_icons) spr_pass_rwd.push_back(s);
}

// The common range check for kinds: 1 to 6 give the table entry, anything else null, on which
// callers stop.
const Game_dungeon::Kind* Game_dungeon::kind_of(int k) const {
    return k >= 1 && k <= kKinds ? &kinds[static_cast<std::size_t>(k - 1)] : nullptr;
}

// Maps a kind to its own counter field, so k = 3 gives the address of monster_now_count3 and a
// write through the pointer changes that field. Out of range gives null.
int* Game_dungeon::now_count(int k) {
    int* c[] = {&monster_now_count,  &monster_now_count2, &monster_now_count3,
                &monster_now_count4, &monster_now_count5, &monster_now_count6};
    return k >= 1 && k <= kKinds ? c[k - 1] : nullptr;
}

int* Game_dungeon::max_count(int k) {
    int* c[] = {&monster_max_count,  &monster_max_count2, &monster_max_count3,
                &monster_max_count4, &monster_max_count5, &monster_max_count6};
    return k >= 1 && k <= kKinds ? c[k - 1] : nullptr;
}

// The total of medals 1 to 5, the ones apply_reward() writes for kind 1. It is one of the two
// totals handed to the level rules.
int Game_dungeon::hoonCountChk() {
    int sum = 0;
    for (int n = 1; n <= 5; ++n) sum += store::get(keys::order_num(n));
    return sum;
}

// The same for medals 6 to 10, which are kind 2's drops.
int Game_dungeon::hoon2CountChk() {
    int sum = 0;
    for (int n = 6; n <= 10; ++n) sum += store::get(keys::order_num(n));
    return sum;
}

// level_open() takes an empty refusal as open, so a kind that the rules can shut for its medals
// needs a text here.
std::string Game_dungeon::medal_toast(int kind) {
    if (kind == 2) return "충무무공 훈장 개수 합 600개 이상에 오픈됩니다.";
    if (kind >= 3 && kind <= 5) return "화랑무공 훈장 개수 합 600개 이상에 오픈됩니다.";
    if (kind == 6) return "화랑무공 훈장 개수 합 2000개 이상에 오픈됩니다.";
    return {};
}

bool Game_dungeon::level_open(int kind, int level) const { return level_refusal(kind, level).empty(); }

// Turns the answer of dungeon::level_rule into words; an empty string means the level is open.
// Step and medal totals are read on each call, so a requirement just met counts at the next check.
// An unknown kind or level is refused too, which lets callers use the table entry once the refusal
// is empty.
std::string Game_dungeon::level_refusal(int kind, int level) const {
    const Kind* k = kind_of(kind);
    if (!k || !dungeon::valid(kind, level)) return "스테이지를 클리어하세요.";
    switch (dungeon::level_rule(kind, level, store::get(keys::step), hoonCountChk(), hoon2CountChk())) {
        case dungeon::Shut::stage:
            // The level picks the stage named: level 2 of kind 1 asks for 1-40.
            return "스테이지 " + k->str_dun_con[static_cast<std::size_t>(level - 1)] + "을 클리어하세요.";
        case dungeon::Shut::medals:
            return medal_toast(kind);
        case dungeon::Shut::none:
            break;
    }
    return {};
}

// ---- the scene ----

Game_dungeon& Game_dungeon::create(GameObject& canvas, GameObject* field) {
    GameObject& root = canvas.add_child("Game_dungeon");
    Game_dungeon& d = root.add_component<Game_dungeon>();

    // The run's panels over the battle field: the dungeon title where the stage title stands, the
    // timer and counter panel with the exit button under it.
    GameObject& over = field ? ui::full(*field, "grp_dungeon") : ui::full(root, "grp_dungeon");
    GameObject& title3 = ui::place(over, "win_txt_title3", 0, 245, 420, 40);
    title3.add_text("").font_size = 32;
    title3.text()->outline_color = engine::Color::rgba8(20, 30, 50, 230);
    title3.set_active(false);
    d.win_txt_title3 = &title3;
    GameObject& explain = ui::image(over, "win_dun_explain", "title_panel", -205, 150, 290, 120);
    d.win_txt_dun_time =
        &ui::label(explain, "win_txt_dun_time", 0, 34, 270, 36, 24, engine::Text::Align::Center);
    d.win_txt_dun_contents =
        &ui::label(explain, "win_txt_dun_contents", 0, 0, 270, 34, 22, engine::Text::Align::Center);
    d.txt_dun_drop_item =
        &ui::label(explain, "txt_dun_drop_item", 0, -34, 270, 32, 20, engine::Text::Align::Center);
    // The panel and the exit button are built hidden; enter_swap() shows them and leave_swap()
    // hides them again.
    explain.set_active(false);
    d.win_dun_explain = &explain;
    // Two names for one label: the text enter_run() sets through win_txt_dun_time is replaced by a
    // later write through txt_time.
    d.txt_time = d.win_txt_dun_time;
    GameObject& exit = ui::button(
        over, "win_exit_dungeon", "나가기", -205, 62, [&d] { d.win_exitDungeon(); }, 110, 56, "bt_boss_exit");
    exit.set_active(false);
    d.win_exit_dungeon = &exit;

    // The dungeon window.
    GameObject& win = ui::window(root, "win_gungeon", 700, 1160, ui::Back::main);
    d.win_gungeon = &win;
    GameObject& p = ui::panel_of(win);
    ui::text(p, "txt_head", "던전", 535, 400, 60, 40);
    ui::button(
        p, "bt_close", "", 305, 535, [&d] { d.closeWin(); }, 64, 64, "bt_close");
    for (int k = 1; k <= kKinds; ++k) {
        static const char* kTabNames[] = {"고지 전투",  "황야 전투",  "해상 전투",
                                          "황야 전투Ⅱ", "해상 전투Ⅱ", "대테러작전"};
        // Six tabs 106 wide stand 111 apart around the centre, the first at -277.5 and the last at
        // 277.5.
        GameObject& b = ui::button(
            p, "bt_tab" + std::to_string(k), kTabNames[k - 1], -277.5f + 111.0f * static_cast<float>(k - 1),
            450, [&d, k] { d.tab_dungeon(k); }, 106, 70, d.spr_bt[0]);
        b.find_child("txt")->text()->font_size = 20;
        d.bt_tab.push_back(&b);
        // Kind 1 gets no lock, so entry i of obj_dunTabLock belongs to kind i + 2. tab_dungeon()
        // relies on that offset.
        if (k >= 2) {
            GameObject& lock = ui::image(b, "obj_dunTabLock", "lock_cover", 0, 0, 106, 70);
            lock.image()->color = engine::Color{0, 0, 0, 0.55f};
            d.obj_dunTabLock.push_back(&lock);
        }
    }
    GameObject& bg = ui::image(p, "img_bg_dun", "", 0, 290, 660, 220);
    d.img_bg_dun = &bg;
    d.txt_title = &ui::text(bg, "txt_title", "", 50, 600, 60, 36);
    d.txt_explain = &ui::text(bg, "txt_explain", "", -30, 600, 80, 26);
    for (int l = 1; l <= kLevels; ++l) {
        GameObject& b = ui::button(
            p, "bt_step" + std::to_string(l), std::to_string(l) + "단계",
            -264.0f + 132.0f * static_cast<float>(l - 1), 135, [&d, l] { d.subtab_dungeon(l); }, 124, 70,
            d.spr_bt[0]);
        d.bt_step.push_back(&b);
        // Here the first level has a lock as well, so entry i belongs to level i + 1, unlike the
        // locks of the kinds.
        GameObject& lock = ui::image(b, "obj_dunLock", "lock_cover", 0, 0, 124, 70);
        lock.image()->color = engine::Color{0, 0, 0, 0.55f};
        d.obj_dunLock.push_back(&lock);
    }
    d.txt_entrance_con = &ui::label(p, "txt_entrance_con", -50, 35, 560, 90, 24);
    d.txt_entrance_cnt = &ui::label(p, "txt_entrance_cnt", -280, -45, 80, 40, 24);
    d.txt_roomNum = &ui::label(p, "txt_roomNum", -130, -45, 220, 40, 24);
    d.user_grade = &ui::image(p, "user_grade", "", 90, -45, 56, 56);
    d.txt_nickname = &ui::label(p, "txt_nickname", 220, -45, 200, 40, 26);
    ui::label(p, "txt_rwd_head", -170, -88, 320, 40, 26).text()->text = "획득 가능 보상";
    for (int i = 0; i < kLevels; ++i) {
        GameObject& slot = ui::image(p, "item_list" + std::to_string(i + 1), "frame_slot",
                                     -264.0f + 132.0f * static_cast<float>(i), -228, 124, 150);
        ui::image(slot, "img_item", "", 0, 20, 90, 90);
        d.txt_orderCnt.push_back(
            &ui::label(slot, "txt_orderCnt", 0, -52, 120, 36, 24, engine::Text::Align::Center));
        d.txt_drop_name.push_back(
            &ui::label(slot, "txt_drop_name", 0, 90, 124, 30, 20, engine::Text::Align::Center));
        d.txt_drop_persent.push_back(
            &ui::label(slot, "txt_drop_persent", 0, -90, 124, 30, 20, engine::Text::Align::Center));
        d.item_list.push_back(&slot);
    }
    ui::image(p, "img_ticket", "dungeon/ticket", -60, -374, 56, 56);
    d.txt_ticket = &ui::label(p, "txt_ticket", 40, -374, 160, 44, 30);
    GameObject& start = ui::button(
        p, "bt_start", "입장", -150, -470, [&d] { d.startDungeon(); }, 260, 90);
    // The covers on the start and sweep buttons only display the state that subtab_dungeon()
    // found; startDungeon() and okPassDungeon() ask level_refusal() again.
    GameObject& lock_start = ui::image(start, "img_lock_start", "lock_cover", 0, 0, 260, 90);
    lock_start.image()->color = engine::Color{0, 0, 0, 0.55f};
    d.img_lock_start = &lock_start;
    GameObject& pass = ui::button(
        p, "bt_pass", "소탕", 150, -470, [&d] { d.openWinDungeonPass(); }, 260, 90, "bt_yes");
    GameObject& lock_pass = ui::image(pass, "img_lock_pass", "lock_cover", 0, 0, 260, 90);
    lock_pass.image()->color = engine::Color{0, 0, 0, 0.55f};
    d.img_lock_pass = &lock_pass;

    // The result window with the repeat-count box.
    GameObject& rst = ui::window(root, "win_dungeon_rst", 640, 860);
    d.win_dungeon_rst = &rst;
    GameObject& r = ui::panel_of(rst);
    d.txt_title_rst = &ui::text(r, "txt_title_rst", "", 360, 560, 56, 36);
    d.txt_grade_rst = &ui::text(r, "txt_grade_rst", "", 285, 200, 80, 64);
    for (int i = 0; i < kLevels; ++i) {
        GameObject& slot = ui::image(r, "item_rst_list" + std::to_string(i + 1), "frame_slot",
                                     -240.0f + 120.0f * static_cast<float>(i), 150, 110, 110);
        ui::image(slot, "img_item", "", 0, 0, 86, 86);
        // The count hangs on the panel and not on its slot, so hiding a slot leaves it visible;
        // open_win_dun_rst() has to switch both.
        d.txt_item.push_back(&ui::label(r, "txt_item" + std::to_string(i + 1),
                                        -240.0f + 120.0f * static_cast<float>(i), 75, 116, 36, 24,
                                        engine::Text::Align::Center));
        d.item_rst_list.push_back(&slot);
    }
    d.txt_ticket_rst = &ui::text(r, "txt_ticket_rst", "", 20, 400, 44, 28);
    d.txt_result_msg = &ui::text(r, "txt_result_msg", "", -40, 580, 70, 24);
    GameObject& box = ui::image(r, "obj_auto_box", "bg_panel", 0, -175, 600, 160);
    d.obj_auto_box = &box;
    d.txt_auto_cnt = &ui::label(box, "txt_auto_cnt", -140, 45, 280, 40, 26);
    ui::button(
        box, "bt_close_cnt", "", 265, 45, [&d] { d.closeAutoCnt(); }, 48, 48, "bt_close");
    GameObject& input = ui::image(box, "inputTx_auto_cnt", "input_bg", -120, -30, 300, 64);
    input.add_input_field().placeholder = "반복 횟수";
    ui::text(input, "txt_entered", "", 0, 280, 56, 26).text()->color = engine::Color::rgba8(30, 30, 30);
    // The typed text is copied to a separate label when editing ends. Whoever empties the field
    // has to empty that label too, as countOkBt() does.
    input.input_field()->on_end_edit = [&input](const std::string& t) {
        ui::set_text(input.find_child("txt_entered"), t);
    };
    d.inputTx_auto_cnt = &input;
    ui::button(
        box, "bt_count_ok", "확인", 110, -30, [&d] { d.countOkBt(); }, 130, 64);
    ui::button(
        box, "bt_count_max", "최대", 245, -30, [&d] { d.countMaxBt(); }, 110, 64, "bt_no");
    GameObject& bt_exit = ui::button(
        r, "bt_exit", "", -205, -340, [&d] { d.okExitDungeon(); }, 190, 84, "bt_cancel");
    d.txt_auto_timer = bt_exit.find_child("txt");
    d.bt_auto_start = &ui::button(
        r, "bt_auto_start", "자동 반복", 0, -340, [&d] { d.bt_dun_auto(); }, 190, 84, "white");
    d.bt_auto_start->find_child("txt")->text()->color = engine::Color::rgba8(30, 30, 30);
    GameObject& next = ui::button(
        r, "bt_next", "", 205, -340, [&d] { d.startDungeon(); }, 190, 84);
    d.bt_next = &next;
    d.txt_auto_start = next.find_child("txt");

    GameObject& ask = ui::window(root, "window_exit_dun", 520, 340, ui::Back::popup);
    ui::text(ui::panel_of(ask), "txt_msg", "던전에서 나가시겠습니까?", 60, 460, 80, 30);
    ui::button(
        ui::panel_of(ask), "bt_yes", "나가기", -120, -100, [&d] { d.okExitDungeon(); }, 200, 76, "bt_yes");
    ui::button(
        ui::panel_of(ask), "bt_no", "취소", 120, -100, [&d] { d.noExitDungeon(); }, 200, 76, "bt_no");
    d.window_exit_dun = &ask;

    // The sweep: the confirmation with its four choices, the result and the failure.
    GameObject& pass_win = ui::window(root, "win_dun_pass", 620, 700, ui::Back::popup);
    d.win_dun_pass = &pass_win;
    GameObject& pp = ui::panel_of(pass_win);
    ui::text(pp, "txt_head", "던전 소탕", 290, 400, 60, 36);
    // One box per entry of check_amount. The box and the text beside it both choose i, and
    // setDunPassCheckd() accepts just these four indexes.
    for (int i = 0; i < 4; ++i) {
        const float x = -210.0f + 140.0f * static_cast<float>(i);
        GameObject& box_i =
            ui::image(pp, "img_checkBox" + std::to_string(i + 1), d.spr_checkBox[0], x - 48, 190, 48, 48);
        box_i.add_button([&d, i] { d.setDunPassCheckd(i); });
        d.img_checkBox.push_back(&box_i);
        GameObject& l = ui::label(pp, "txt_check" + std::to_string(i + 1), x + 25, 190, 80, 44, 26);
        l.text()->text = std::to_string(d.check_amount[static_cast<std::size_t>(i)]) + "회";
        l.add_button([&d, i] { d.setDunPassCheckd(i); });
    }
    d.txt_clear_msg = &ui::text(pp, "txt_clear_msg", "", 40, 560, 150, 28);
    d.txt_clear_con = &ui::text(pp, "txt_clear_con", "", -110, 560, 90, 22);
    ui::button(
        pp, "bt_ok", "소탕", -130, -260, [&d] { d.okPassDungeon(); }, 220, 80);
    ui::button(
        pp, "bt_cancel", "취소", 130, -260, [&d] { d.closeWinDungeonPass(); }, 220, 80, "bt_cancel");

    GameObject& prst = ui::window(root, "win_dun_pass_rst", 560, 460, ui::Back::popup);
    d.win_dun_pass_rst = &prst;
    GameObject& pr = ui::panel_of(prst);
    ui::text(pr, "txt_head", "소탕 완료", 175, 400, 56, 34);
    d.img_pass_rwd = &ui::image(pr, "img_pass_rwd", "", -40, 60, 110, 110);
    d.txt_dun_pass_cnt_rst = &ui::label(pr, "txt_dun_pass_cnt_rst", 70, 40, 160, 44, 30);
    d.txt_dun_pass_rst = &ui::text(pr, "txt_dun_pass_rst", "", -60, 500, 50, 28);
    ui::button(
        pr, "bt_ok", "확인", 0, -160, [&d] { d.okWinDungeonPassRst(); }, 220, 76);

    GameObject& pfail = ui::window(root, "win_dun_pass_fail", 560, 380, ui::Back::popup);
    d.win_dun_pass_fail = &pfail;
    GameObject& pf = ui::panel_of(pfail);
    ui::text(pf, "txt_head", "소탕 실패", 125, 400, 56, 34);
    d.txt_dun_pass_fail = &ui::text(pf, "txt_dun_pass_fail", "", 20, 500, 90, 26);
    ui::button(
        pf, "bt_ok", "확인", 0, -120, [&d] { d.closeWinDungeonPass_fail(); }, 220, 76);

    // The fade covers the battle and the main screen.
    GameObject& fade = ui::full(canvas, "scene_move_eft");
    fade.add_image("white").color = engine::Color{0, 0, 0, 0};
    fade.set_active(false);
    d.scene_move_eft = &fade;
    return d;
}

void Game_dungeon::start() {
    // The stage screen's panels are the battle's own titles, stage button and boss buttons.
    if (auto* sc = game_scene1::Instance()) {
        // Borrowed pointers: the battle owns these objects. If a component is missing, the
        // pointers taken from it keep the values they had.
        win_txt_title1 = sc->txt_title_stage;
        win_txt_title2 = sc->txt_title_name;
    }
    if (auto* mm = MonsterManager::Instance()) {
        win_boss = mm->bt_boss;
        win_boss_avoid = mm->bt_boss_exit;
    }
    if (auto* field = object().parent() ? object().parent()->find_child("grp_battle") : nullptr)
        win_stage = field->find_child("bt_stage");
    // Paints the window before its first opening. It takes the same path as a press, so the sound
    // or refusal of subtab_dungeon() comes with it.
    tab_dungeon(nowTab);
}

// ---- the window ----

void Game_dungeon::set_ticket_texts() {
    const std::string t = "x" + std::to_string(store::get(keys::dun_ticket)) + "장";
    ui::set_text(txt_ticket, t);
    ui::set_text(txt_ticket_rst, t);
}

void Game_dungeon::openWin() {
    auto* m = mode_check::Instance();
    if (m && !m->modeCheck_dunwin()) return;
    click_sound();
    ui::show(win_gungeon, true);
    // An opening goes back to kind 1, and with it to level 1, whatever was chosen before.
    tab_dungeon(1);
    set_ticket_texts();
}

void Game_dungeon::closeWin() {
    click_sound();
    ui::show(win_gungeon, false);
}

void Game_dungeon::is_ready() { refuse("해상 전투는 곧 오픈 예정입니다."); }

void Game_dungeon::tab_dungeon(int idx) {
    if (!kind_of(idx)) return;
    nowTab = idx;
    // Sprite 2 marks the chosen kind, while repaint() marks the chosen level with sprite 1; sprite
    // 0 is the plain one in both rows.
    for (std::size_t i = 0; i < bt_tab.size(); ++i)
        ui::set_sprite(bt_tab[i], spr_bt[static_cast<int>(i) + 1 == idx ? 2 : 0]);
    // The tab rule of a kind is its first level's rule.
    for (std::size_t i = 0; i < obj_dunTabLock.size(); ++i)
        ui::show(obj_dunTabLock[i], !level_open(static_cast<int>(i) + 2, 1));
    // A shut kind can still be selected and looked at: the refusal is a message, and
    // subtab_dungeon(1) below covers the start and sweep buttons.
    if (idx >= 2 && !level_open(idx, 1)) {
        const Kind& k = *kind_of(idx);
        // When medal_rule() holds, the toast names the boss stage of the kind's first level;
        // otherwise it names the medal total still needed.
        refuse(dungeon::medal_rule(idx, hoonCountChk(), hoon2CountChk())
                   ? "STAGE " + k.str_dun_con[0] + " 보스를 클리어하세요!"
                   : medal_toast(idx));
    }
    subtab_dungeon(1);
}

void Game_dungeon::subtab_dungeon(int idx) {
    if (idx < 1 || idx > kLevels) return;
    nowSubTab = idx;
    // The level is already selected at this point, so a shut one is displayed too. An open level
    // gets the click sound, a shut one the refusal sound with its reason.
    const std::string refusal = level_refusal(nowTab, idx);
    if (refusal.empty()) {
        click_sound();
        ui::show(img_lock_start, false);
        ui::show(img_lock_pass, false);
    } else {
        ui::show(img_lock_start, true);
        ui::show(img_lock_pass, true);
        refuse(refusal);
    }
    repaint();
}

void Game_dungeon::repaint() {
    const Kind* k = kind_of(nowTab);
    if (!k) return;
    // nowSubTab counts from 1 and the tables from 0. subtab_dungeon() keeps it within 1 to 5,
    // which makes the unchecked indexing below valid.
    const auto lv = static_cast<std::size_t>(nowSubTab - 1);
    for (std::size_t i = 0; i < bt_step.size(); ++i) ui::set_sprite(bt_step[i], spr_bt[i == lv ? 1 : 0]);
    for (std::size_t i = 0; i < obj_dunLock.size(); ++i)
        ui::show(obj_dunLock[i], !level_open(nowTab, static_cast<int>(i) + 1));
    ui::set_text(txt_dun_drop_item, k->item_kind);
    ui::set_sprite(img_bg_dun, battle::at(spr_bg_dun, nowTab - 1, std::string()));
    ui::set_text(txt_title, k->name + std::to_string(nowSubTab));
    ui::set_text(txt_explain, k->explain);
    ui::set_text(txt_entrance_cnt, "1명");
    ui::set_text(txt_roomNum, "#0000(개인방)");
    // Kind 1 depends on the stage alone; the other kinds add the medal total they need. These
    // totals are repeated in medal_toast(), so the two texts have to change together.
    std::string suffix = " 보스 클리어";
    if (nowTab == 2)
        suffix += "\n# 충무무공 훈장 개수 합 600개 이상";
    else if (nowTab >= 3 && nowTab <= 5)
        suffix += "\n# 화랑무공 훈장 개수 합 600개 이상";
    else if (nowTab == 6)
        suffix += "\n# 화랑무공 훈장 개수 합 2000개 이상";
    ui::set_text(txt_entrance_con, "# 스테이지 " + k->str_dun_con[lv] + suffix);

    const std::vector<std::string>& icons = spr_list[static_cast<std::size_t>(nowTab - 1)];
    const bool materials = nowTab == 3 || nowTab == 5;
    static const std::string kNone;
    // A medal or bullet drop is one of five, so five slots show the same multiplier: at kind 1,
    // level 3, each reads "x5". Kinds 3 and 5 show two slots, stones and fragments, and at level 3
    // they read "x5" and "x250".
    for (std::size_t i = 0; i < item_list.size(); ++i) {
        const bool shown = !materials || i < 2;
        ui::show(item_list[i], shown);
        ui::set_sprite(item_list[i]->find_child("img_item"), battle::at(icons, static_cast<int>(i), kNone));
        std::string count, name, chance;
        if (!materials) {
            count = k->str_dun_rwd[lv];
        } else if (i < 2) {
            count = i == 0 ? k->str_dun_rwd[lv] : k->str_dun_rwd2[lv];
            name = i == 0 ? (nowTab == 3 ? "강화석" : "특수 강화석") : "강화파편";
            // Display texts: the split itself is the roll in apply_reward(), at 70 for kind 3 and
            // at 50 for kind 5, and these texts have to agree with it.
            chance = nowTab == 3 ? (i == 0 ? "확률 (70%)" : "확률 (30%)") : "확률 (50%)";
        }
        ui::set_text(battle::at(txt_orderCnt, static_cast<int>(i), static_cast<GameObject*>(nullptr)), count);
        ui::set_text(battle::at(txt_drop_name, static_cast<int>(i), static_cast<GameObject*>(nullptr)), name);
        ui::set_text(battle::at(txt_drop_persent, static_cast<int>(i), static_cast<GameObject*>(nullptr)),
                     chance);
    }
    if (auto* rank = Game_rank::Instance())
        ui::set_sprite(user_grade, rank->mark_sprite(store::get(keys::mark)));
    ui::set_text(txt_nickname, store::get(keys::nickname));
    set_ticket_texts();
}

// ---- the run ----

std::string Game_dungeon::counter_text() const {
    // now_count() and max_count() are not const, so this const method gathers the values itself,
    // in the same order as theirs. With 3 of 10 targets left the text ends in "(3/10)".
    const std::array<int, kKinds> left = {monster_now_count,  monster_now_count2, monster_now_count3,
                                          monster_now_count4, monster_now_count5, monster_now_count6};
    const std::array<int, kKinds> max = {monster_max_count,  monster_max_count2, monster_max_count3,
                                         monster_max_count4, monster_max_count5, monster_max_count6};
    if (!kind_of(nowTab)) return {};
    const auto k = static_cast<std::size_t>(nowTab - 1);
    return std::string(nowTab == 1 ? "남은 탱크 수 (" : "남은 적군 수 (") + std::to_string(left[k]) + "/" +
           std::to_string(max[k]) + ")";
}

void Game_dungeon::startDungeon() {
    auto* m = mode_check::Instance();
    if (m && !m->modeCheck_dun()) return;
    // Ends an auto-repeat whose count is used up. dungeon_result() lowers the count after a win,
    // so with 1 left the run is still played, the count drops to 0 and the next start stops here.
    if (store::get(keys::dun_auto_cnt) <= 0 && store::get(keys::dun_auto) == 1) {
        dun_auto_set(0);
        okExitDungeon();
        toast(kCountUsedUp);
        return;
    }
    auto* c = Communicator::Instance();
    if (!c || c->chkInternet() != 1) return;
    // Stopped before the entry, since exit_timer_done() would otherwise mark the game as over
    // while the next run is being set up.
    exit_timer.stop();
    auto* sc = game_scene1::Instance();
    // Without tickets the dungeon scene is left first; the check below then still gives the player
    // the reason.
    if (store::get(keys::dun_ticket) <= 0 && sc && sc->isDungeon) okExitDungeon();
    // The level's own refusal goes first; the missing ticket is named when the level itself is
    // open.
    std::string refusal = level_refusal(nowTab, nowSubTab);
    if (refusal.empty() && store::get(keys::dun_ticket) < 1) refusal = kNoTicket;
    if (!refusal.empty()) {
        refuse(refusal);
        return;
    }
    // One entry request at a time: a second start meanwhile would enter twice.
    if (isGameover && !entry_pending_) {
        // isGameover stays true until the server has answered and enter_run() clears it, so it
        // cannot hold back a second press by itself; this flag covers the wait.
        entry_pending_ = true;
        start_routine("dungeon_key_chk", dungeon_key_chk(nowSubTab));
    }
}

engine::Routine Game_dungeon::dungeon_key_chk(int nowSub) {
    // Read once before the loop, so a repeated request asks for the same kind as the first.
    const int tab = nowTab;
    // Giving up leaves the loop by break, and the flag is cleared after it. The two finished cases
    // return from inside, so they clear the flag themselves before they go on.
    for (int attempt = 1;; ++attempt) {
        auto r = co_await call(&Communicator::fn_chkDunKey, {{"now_sub", nowSub}, {"now_tab", tab}},
                               {.check = false});
        engine::log(r.text());
        if (!r) break;
        if (r->is_db_failure()) {
            // Asked again after a second, a few times, with the overlay up meanwhile.
            if (attempt >= kEntryTries) {
                refuse("통신에 실패하였습니다.");
                break;
            }
            if (auto* l = loading_server::Instance()) l->showLoading();
            co_await engine::wait(1.0);
            continue;
        }
        if (r->is("no")) {
            refuse(kNoTicket);
            // The server's word replaces the stored ticket count, so the window and the next start
            // agree with it.
            store::set(keys::dun_ticket, 0);
            store::save();
            set_ticket_texts();
            entry_pending_ = false;
            okExitDungeon();
            co_return;
        }
        // Entry needs exactly "ok" and one number that is not negative; any other answer ends the
        // attempt without starting a run.
        auto tickets = r->first_is("ok") && r->size() == 2 ? r->int_at(1) : std::nullopt;
        if (tickets && *tickets >= 0) {
            entry_pending_ = false;
            enter_run(*tickets);
            co_return;
        }
        break;
    }
    entry_pending_ = false;
}

void Game_dungeon::enter_run(int tickets) {
    // From here until the run is over, another start and a sweep both stop at their isGameover
    // check.
    isGameover = false;
    click_sound();
    ui::show(win_dungeon_rst, false);
    run_timer.stop();
    // This is the count the server sent with the entry. No ticket is subtracted here;
    // dungeon_result() does that after a win, so a lost run costs none.
    store::set(keys::dun_ticket, tickets);
    store::save();
    set_ticket_texts();
    stopGame();
    closeWin();
    if (auto* mm = MonsterManager::Instance()) {
        ui::show(mm->obj_monster_hp, false);
        ui::stop_effect(mm->bt_boss_effect);
    }
    // What move_scene's first step writes.
    if (int* n = now_count(nowTab)) *n = kTargets;
    // Both counters start at the same number, so the text set below reads as full before the first
    // kill.
    if (int* n = max_count(nowTab)) *n = kTargets;
    dun_max_time = kRunSeconds;
    ui::set_text(win_txt_dun_time, timer_text(kRunSeconds));
    ui::set_text(win_txt_dun_contents, counter_text());
    start_move_scene();
    // The flag under which the constructor registered this mode's target, spawn, hit and kill
    // hooks.
    if (auto* sc = game_scene1::Instance()) sc->isDungeon = true;
}

void Game_dungeon::set_backdrop() {
    if (auto* bg = background::Instance()) bg->setDunBg(nowTab);
}

void Game_dungeon::enter_swap() {
    if (const Kind* k = kind_of(nowTab)) ui::set_text(win_txt_title3, k->name + std::to_string(nowSubTab));
    ui::show(win_txt_title3, true);
    ui::show(win_dun_explain, true);
    ui::show(win_exit_dungeon, true);
}

void Game_dungeon::leave_swap() {
    ui::show(win_dun_explain, false);
    ui::show(win_exit_dungeon, false);
}

void Game_dungeon::hide_target() {
    if (auto* mm = MonsterManager::Instance()) {
        ui::show(mm->obj_monster_grp_dun1, false);
        ui::show(mm->obj_monster_hp_dun1, false);
    }
}

void Game_dungeon::time_out() {
    // Set ahead of the base handler, so whatever it goes on to do already finds the run over.
    // exit_timer_done() keeps the same order.
    isGameover = true;
    engine::log("클리어 실패");
    ModeRun::time_out();
}

void Game_dungeon::exit_timer_done() {
    isGameover = true;
    ModeRun::exit_timer_done();
}

void Game_dungeon::restart_timer_done() {
    // The next entry sets the ticket count from the server: it waits for the result that takes
    // this run's ticket, so the ticket is never taken twice.
    if (result_pending_)
        restart_after_result_ = true;
    else
        startDungeon();
}

// Refreshes the counter after a kill and ends the run when nothing is left. count_kill() does not
// call it again once the counter is at 0, so a run is cleared once.
void Game_dungeon::isDunClear() {
    const int* left = now_count(nowTab);
    if (!left) return;
    ui::set_text(win_txt_dun_contents, counter_text());
    if (*left != 0) return;
    engine::log("클리어!!");
    stopGame();
    hide_target();
    // The clock stops before the result opens, or time_out() could still turn a cleared run into a
    // failed one.
    run_timer.stop();
    open_win_dun_rst(true);
}

void Game_dungeon::open_win_dun_rst(bool win) {
    isGameover = true;
    ui::show(win_dungeon_rst, true);
    // Shows the repeat box again, even if it was closed on an earlier result, with the count as
    // stored.
    openAutoCnt();
    const bool materials = nowTab == 3 || nowTab == 5;
    const std::vector<std::string>* icons =
        kind_of(nowTab) ? &spr_list[static_cast<std::size_t>(nowTab - 1)] : nullptr;
    static const std::string kNone;
    for (std::size_t i = 0; i < item_rst_list.size(); ++i) {
        const bool shown = !materials || i < 2;
        ui::show(item_rst_list[i], shown);
        ui::show(battle::at(txt_item, static_cast<int>(i), static_cast<GameObject*>(nullptr)), shown);
        if (icons)
            ui::set_sprite(item_rst_list[i]->find_child("img_item"),
                           battle::at(*icons, static_cast<int>(i), kNone));
    }
    set_ticket_texts();
    arm_result_countdown();
    const Kind* k = kind_of(nowTab);
    const std::string title = k ? k->name + std::to_string(nowSubTab) : std::string();
    if (win) {
        // Set before the request starts: restart_timer_done() looks at it and puts a restart off
        // while the answer is still out.
        result_pending_ = true;
        start_routine("dungeon_result", dungeon_result());
        return;
    }
    // A lost run is finished here without a request: the counts read "x0", and neither the tickets
    // nor the repeat count change.
    for (GameObject* t : txt_item) ui::set_text(t, "x0");
    ui::set_text(txt_title_rst, title);
    ui::set_text(txt_grade_rst, "패");
    ui::set_text(txt_result_msg, "[클리어 실패] 실패 시 입장권 및 루비는 소모되지 않습니다.");
}

engine::Routine Game_dungeon::dungeon_result() {
    // Kind and level are copied before the wait, since the player may choose others meanwhile and
    // the reward has to go to the level that was fought.
    const int kind = nowTab;
    const int level = nowSubTab;
    auto r = co_await call(&Communicator::fn_chkDunResult,
                           {{"dun_num", 1}, {"now_sub", level}, {"now_tab", kind}}, {.check = false});
    engine::log("result : " + r.text());
    // apply_reward() comes last in the condition, so it runs on an "ok" alone. If it returns false
    // the reply could not be used, and then neither the ticket nor the repeat count is taken.
    if (r && r->first_is("ok") && apply_reward(*r, kind, level, 1, false)) {
        if (auto* o = Game_order::Instance()) o->setInit();
        store::set(keys::dun_ticket, store::get(keys::dun_ticket) - 1);
        // The repeat count goes down for a win with auto-repeat on: 5 becomes 4, and at 0
        // startDungeon() ends the repetition. With auto-repeat off the number entered is kept.
        if (store::get(keys::dun_auto_cnt) > 0 && store::get(keys::dun_auto) == 1)
            store::set(keys::dun_auto_cnt, store::get(keys::dun_auto_cnt) - 1);
        store::save();
        openAutoCnt();
        set_ticket_texts();
        if (const Kind* k = kind_of(kind)) ui::set_text(txt_title_rst, k->name + std::to_string(level));
        ui::set_text(txt_grade_rst, "승");
        ui::set_text(txt_result_msg, "던전 클리어! 위 보상을 획득하였습니다.");
        battle::add_one(keys::total_dunclear);
        battle::add_one(keys::total_dunclear_mis_now);
        store::save();
        // Emitted after the counters are raised and saved, so a listener that reads them finds
        // this clear included.
        events().emit(DungeonCleared{});
    } else if (r && !r->first_is("ok")) {
        engine::log("dungeon result not granted");
    }
    // Cleared on every outcome, a failed request included, or later restarts would be put off for
    // good. The exchange below clears the waiting mark before it starts, so one delayed restart
    // leads to one start.
    result_pending_ = false;
    // A restart that came due meanwhile goes now, with the ticket count the result left.
    if (std::exchange(restart_after_result_, false)) startDungeon();
}

// Checks a reply and writes its reward, for a run and for a sweep. Field 1 is the stone amount for
// kinds 3 and 5 and the index of the drop for the others; field 2 is the fragment amount or a list
// of new counts. Every false comes before the first write, so a refused reply leaves the store as
// it was.
bool Game_dungeon::apply_reward(const Reply& r, int kind, int level, int runs, bool sweep) {
    const Kind* k = kind_of(kind);
    if (!k || level < 1 || level > kLevels) return false;
    const auto lv = static_cast<std::size_t>(level - 1);
    auto f1 = r.int_at(1);
    if (!f1) return false;
    const bool materials = kind == 3 || kind == 5;
    if (materials) {
        auto f2 = r.int_at(2);
        auto roll = r.int_at(3);
        if (!f2 || !roll || *f1 < 0 || *f2 < 0) return false;
        engine::log("recData[1] : " + r.field(1));
        // The roll in field 3 decides which of the two materials is credited. At kind 3 a roll of
        // 70 gives the stones of field 1, while 71 gives the fragments of field 2; kind 5 splits
        // at 50.
        const bool stones = kind == 3 ? *roll <= 70 : *roll <= 50;
        auto* g = goodsManager::Instance();
        if (stones) {
            if (g) {
                if (kind == 3)
                    g->calcEnhence_stone_count(*f1);
                else
                    g->calcSpecial_Enhence_stone_count(*f1);
            }
        } else if (g) {
            g->calcEnhence_Pieace_count(*f2);
        }
        if (sweep) {
            const std::string name = stones ? (kind == 3 ? "강화석" : "특수강화석") : "강화파편";
            const int count = stones ? *f1 : *f2;
            ui::set_text(txt_dun_pass_rst, name + " " + std::to_string(count) + "개 획득");
            ui::set_text(txt_dun_pass_cnt_rst, " x" + std::to_string(count));
            ui::set_sprite(img_pass_rwd,
                           battle::at(spr_pass_rwd, stones ? (kind == 3 ? 10 : 17) : 11, std::string()));
        } else {
            ui::set_text(battle::at(txt_item, 0, static_cast<GameObject*>(nullptr)),
                         "x" + std::to_string(*f1));
            ui::set_text(battle::at(txt_item, 1, static_cast<GameObject*>(nullptr)),
                         "x" + std::to_string(*f2));
        }
        repaint_equipment_tab();
        return true;
    }
    // Medals and bullets: the drop index and the new counts, all checked before any is written.
    const int first = kind == 2 ? 5 : 0;
    // Kind 2 numbers its drops 5 to 9, the other kinds 0 to 4. Subtracting `first` gives the slot,
    // so index 7 at kind 2 is slot 2.
    if (*f1 < first || *f1 > first + 4) return false;
    // Kind 2's list holds ten counts, of which the last five are stored; a bullet sweep's ten are
    // all stored. Extra entries are ignored, while a shorter list refuses the reply.
    const std::size_t need = kind == 2 || (sweep && kind == 6) ? 10 : 5;
    const std::vector<std::string> list = r.split_at(2, reply_sep::comma);
    if (list.size() < need) return false;
    std::vector<int> counts;
    for (std::size_t i = 0; i < need; ++i) {
        auto n = parse_int(list[i]);
        if (!n || *n < 0) return false;
        counts.push_back(*n);
    }
    engine::log("recData[1] : " + r.field(1));
    if (kind == 6) {
        for (std::size_t n = 0; n < need; ++n)
            store::set(keys::cnt_bullet(static_cast<int>(n) + 1), counts[n]);
    } else {
        // The counts are new totals and replace the stored ones. Kind 2 writes entries 5 to 9 to
        // medals 6 to 10, and kind 4 writes entries 0 to 4 to medals 11 to 15.
        const int key_first = kind == 1 ? 1 : kind == 2 ? 6 : 11;
        for (int i = 0; i < 5; ++i)
            store::set(keys::order_num(key_first + i), counts[static_cast<std::size_t>(first + i)]);
    }
    store::save();
    if (kind == 6) events().emit(BulletsChanged{});
    const int slot = *f1 - first;
    if (sweep) {
        // A figure for the window, as the stored totals came from the reply: a multiplier of 3
        // over 10 runs shows 30.
        const int count = k->int_dun_rwd[lv] * runs;
        // Shifts the drop index to its place in spr_pass_rwd. Index 2 at kind 4 becomes 14 and
        // index 4 at kind 6 becomes 22, the last entry; kinds 1 and 2 already count 0 to 9 there.
        const int icon = kind == 4 ? *f1 + 12 : kind == 6 ? *f1 + 18 : *f1;
        ui::set_text(txt_dun_pass_rst, k->str_dun_pass_rwd_name[static_cast<std::size_t>(slot)] + " " +
                                           std::to_string(count) + "개 획득");
        ui::set_text(txt_dun_pass_cnt_rst, " x" + std::to_string(count));
        ui::set_sprite(img_pass_rwd, battle::at(spr_pass_rwd, icon, std::string()));
    } else {
        // The slot that dropped shows the level's multiplier and the rest "x0": kind 1, level 3
        // with index 1 reads x0, x5, x0, x0, x0.
        for (int i = 0; i < kLevels; ++i)
            ui::set_text(battle::at(txt_item, i, static_cast<GameObject*>(nullptr)),
                         i == slot ? k->str_dun_rwd[lv] : "x0");
    }
    return true;
}

void Game_dungeon::win_exitDungeon() {
    click_sound();
    ui::show(window_exit_dun, true);
}

void Game_dungeon::noExitDungeon() {
    click_sound();
    ui::show(window_exit_dun, false);
}

// The common way out, for the exit buttons as well as for a repetition or ticket supply that has
// run out. It drops a restart that waits for the result, or the late answer would pull the player
// back in, and it sets isGameover so that a new run or a sweep can begin.
void Game_dungeon::okExitDungeon() {
    click_sound();
    ui::show(window_exit_dun, false);
    leave();
    restart_after_result_ = false;
    isGameover = true;
}

void Game_dungeon::dun_auto_set(int chk) {
    // toggle_auto() can only flip the setting, so it is called just when the stored state differs
    // from the one asked for; asking for 0 while it is off does nothing.
    if ((store::get(keys::dun_auto) == 1) != (chk == 1)) toggle_auto();
}

void Game_dungeon::bt_dun_auto() { toggle_auto(); }

void Game_dungeon::openAutoCnt() {
    ui::show(obj_auto_box, true);
    ui::set_text(txt_auto_cnt, "남은 횟수 : " + std::to_string(store::get(keys::dun_auto_cnt)) + "회");
}

void Game_dungeon::closeAutoCnt() { ui::show(obj_auto_box, false); }

void Game_dungeon::countOkBt() {
    engine::InputField* in = inputTx_auto_cnt ? inputTx_auto_cnt->input_field() : nullptr;
    const std::string text = in ? in->text : std::string();
    const int tickets = store::get(keys::dun_ticket);
    // Digits only: "+3" or " 3" are not what the box asks for.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    auto n = digits ? parse_int(text) : std::nullopt;
    // n can hold a value only if the field exists, since a missing field gives an empty text; that
    // is why `in` is used below without another check.
    if (n && *n >= 1 && *n <= tickets) {
        store::set(keys::dun_auto_cnt, *n);
        store::save();
        ui::set_text(txt_auto_cnt, "남은 횟수 : " + std::to_string(*n) + "회");
        in->text.clear();
        ui::set_text(inputTx_auto_cnt->find_child("txt_entered"), "");
        return;
    }
    // Digits that did not become a number count as too large. With 5 tickets, 7 gets the first
    // message, while 0, an empty field or letters get the one naming 1 to 5.
    if (digits && (!n || *n > tickets))
        refuse("소지 중인 던전 티켓 보다 큰 숫자입니다.");
    else
        refuse("1~" + std::to_string(tickets) + "까지 숫자만 입력 가능.");
}

void Game_dungeon::countMaxBt() {
    // One run per ticket held. Without tickets this stores 0, which startDungeon() takes as used
    // up when auto-repeat is on.
    store::set(keys::dun_auto_cnt, store::get(keys::dun_ticket));
    store::save();
    ui::set_text(txt_auto_cnt, "남은 횟수 : " + std::to_string(store::get(keys::dun_auto_cnt)) + "회");
}

// ---- the sweep ----

void Game_dungeon::setDunPassCheckd(int idx) {
    if (idx < 0 || idx > 3) return;
    for (std::size_t i = 0; i < img_checkBox.size(); ++i)
        ui::set_sprite(img_checkBox[i], spr_checkBox[static_cast<int>(i) == idx ? 1 : 0]);
    // The choice stays here after the window closes: okPassDungeon() sweeps with it, and the next
    // opening starts from it.
    int_checkBox = idx;
    const int runs = check_amount[static_cast<std::size_t>(idx)];
    ui::set_text(txt_clear_msg, "루비 " + std::to_string(runs * passPrice) + "개를 소모하여\n던전을 " +
                                    std::to_string(runs) +
                                    "회 즉시 패스하시겠습니까?\n(던전 보상이 즉시 받아집니다.)");
}

void Game_dungeon::openWinDungeonPass() {
    // Writes the question and the price for the choice kept from last time, before the window can
    // show.
    setDunPassCheckd(int_checkBox);
    const std::string refusal = level_refusal(nowTab, nowSubTab);
    if (!refusal.empty()) {
        refuse(refusal);
        return;
    }
    click_sound();
    ui::show(win_dun_pass, true);
    // An empty refusal means that kind and level are in range, so the pointer is not null and the
    // level is a valid index.
    const Kind& k = *kind_of(nowTab);
    ui::set_text(txt_clear_con,
                 "소탕 실패 시 입장권 및 루비는 차감되지 않습니다.\n소탕 성공 기준 <STAGE " +
                     stage_label(k.int_dun_clear_con[static_cast<std::size_t>(nowSubTab - 1)]) + " 달성>");
}

void Game_dungeon::closeWinDungeonPass() {
    click_sound();
    ui::show(win_dun_pass, false);
}

// Tells which stage the sweep needs. The caller has sent no request yet, so nothing has been
// spent.
void Game_dungeon::failPassDungeon() {
    const Kind* k = kind_of(nowTab);
    if (!k || nowSubTab < 1 || nowSubTab > kLevels) return;
    ui::show(win_dun_pass_fail, true);
    ui::set_text(txt_dun_pass_fail,
                 "소탕 성공 기준 스테이지 <" +
                     stage_label(k->int_dun_clear_con[static_cast<std::size_t>(nowSubTab - 1)]) + " 달성>");
}

void Game_dungeon::okPassDungeon() {
    // Holds from the first accepted press until the server has answered, so a quick second press
    // cannot pay for a second sweep.
    if (isRunningpass) {
        refuse("너무 빠른 터치입니다.");
        return;
    }
    ui::show(win_dun_pass, false);
    const int runs = check_amount[static_cast<std::size_t>(int_checkBox)];
    // Widened to 64 bits before the multiplication, so the price cannot overflow an int.
    if (store::get(keys::ruby) < engine::BigInt(static_cast<std::int64_t>(runs) * passPrice)) {
        refuse(kNoRuby);
        return;
    }
    std::string refusal = level_refusal(nowTab, nowSubTab);
    // The tickets have to cover all runs of the choice: 9 tickets do not allow a sweep of 10.
    if (refusal.empty() && store::get(keys::dun_ticket) < runs) refusal = kNoTicket;
    if (!refusal.empty()) {
        refuse(refusal);
        return;
    }
    const int threshold = kind_of(nowTab)->int_dun_clear_con[static_cast<std::size_t>(nowSubTab - 1)];
    // Reaching the threshold is enough; a step below it ends in the failure window before any
    // request.
    if (store::get(keys::step) < threshold) {
        failPassDungeon();
        return;
    }
    if (!isGameover) return;  // a run is in progress
    click_sound();
    // Set before the routine starts, so the guard at the top already works while the request is
    // out.
    isRunningpass = true;
    start_routine("dungeon_pass_chk", dungeon_pass_chk(nowSubTab, int_checkBox));
}

engine::Routine Game_dungeon::dungeon_pass_chk(int nowSub, int cnt) {
    const int kind = nowTab;
    const int runs = check_amount[static_cast<std::size_t>(cnt)];
    // pass_count carries the index of the chosen box, 0 to 3, and not the number of runs, so
    // reordering check_amount would change what an index stands for.
    auto r = co_await call(&Communicator::fn_dungeon_free_pass,
                           {{"now_sub", nowSub}, {"now_tab", kind}, {"pass_count", cnt}}, {.check = false});
    engine::log(r.text());
    if (r) {
        if (r->is("no")) {
            refuse(kNoTicket);
        } else if (r->first_is("noruby")) {
            refuse(kNoRuby);
        } else if (r->first_is("ok") && apply_reward(*r, kind, nowSub, runs, true)) {
            ui::show(win_dun_pass_rst, true);
            if (auto* o = Game_order::Instance()) o->setInit();
            if (auto* g = goodsManager::Instance()) {
                // Tickets and rubies go down only after the reward was applied; a sweep of 10
                // takes 10 tickets and ten times passPrice. A refusal or an unusable reply takes
                // nothing here.
                g->calcDunKey(-runs);
                g->calcRuby(engine::BigInt(-static_cast<std::int64_t>(passPrice) * runs));
            }
            store::save();
            set_ticket_texts();
        }
    }
    // Reached on every outcome, or each later sweep would be refused as too quick.
    isRunningpass = false;
}

void Game_dungeon::okWinDungeonPassRst() {
    click_sound();
    // The result stays up for another 0.2 seconds after the press; the callback captures this and
    // hides it then.
    invoke("delay_okWinDungeonPassRst", 0.2, [this] { ui::show(win_dun_pass_rst, false); });
}

void Game_dungeon::closeWinDungeonPass_fail() {
    click_sound();
    ui::show(win_dun_pass_fail, false);
}

// ---- the battle's share ----

void Game_dungeon::spawn_target(MonsterManager& mm) {
    using ui::show;
    show(mm.obj_monster_grp, false);
    show(mm.obj_monster_grp_dun1, true);
    show(mm.obj_monster_hp_dun1, true);
    show(mm.obj_monster_grp_world_boss, false);
    // All three every time, whatever the kind.
    auto& rnd = engine::app().random;
    // One draw too many for any kind, on purpose of a fixed number: the generator is shared, and
    // drawing just the needed one would shift the values that come after it.
    const int a = rnd.range_int(0, 3);
    const int b = rnd.range_int(0, 10);
    const int c = rnd.range_int(0, 10);
    const int kind = nowTab;
    const int level = nowSubTab;
    static const std::string kNone;
    if (kind == 1) {
        ui::set_sprite(mm.obj_monster_dun1, battle::at(mm.spr_monster_dun1, a, kNone));
        ui::set_local_position(mm.obj_monster_grp_dun1, {120, -24, 0});
        ui::set_scale(mm.obj_monster_dun1, 1.2f);
    } else if (kind >= 2 && kind <= 6) {
        // Kinds 2 and 4 take a sprite from the second dungeon list with draw b, kinds 3, 5 and 6
        // from the third with draw c.
        const bool second = kind == 2 || kind == 4;
        ui::set_sprite(mm.obj_monster_dun1,
                       battle::at(second ? mm.spr_monster_dun2 : mm.spr_monster_dun3, second ? b : c, kNone));
        ui::set_local_position(mm.obj_monster_grp_dun1, {6, -7, 0});
        ui::set_scale(mm.obj_monster_dun1, 0.6f);
    }
    if (mm.obj_monster_grp_dun1) mm.obj_monster_grp_dun1->rotation = {0, 0, 0};
    // The level's sweep threshold names the step whose ordinary hit points it fights; a kind or
    // level out of range keeps the hit points the last target had.
    const Kind* k = kind_of(kind);
    // Steps count from 1 and the rows from 0, so a threshold of 100 reads row 99.
    if (k && level >= 1 && level <= kLevels && mm.mon_hp)
        mm.hp =
            data::to_big(mm.mon_hp->row(k->int_dun_clear_con[static_cast<std::size_t>(level - 1)] - 1).hp);
}

void Game_dungeon::bump_target(MonsterManager& mm) {
    // The tanks of kind 1 take their hits without a bump.
    if (nowTab >= 2 && nowTab <= 6)
        mm.bump(mm.obj_monster_dun1, 0.58f, "motionBack_dun2", &MonsterManager::motionBack_dun2);
}

void Game_dungeon::count_kill(MonsterManager& mm) {
    const int kind = nowTab;
    if (kind == 1) {
        battle::sound(&Sound::PlayTankExplosion);
        if (mm.tank_die_effect) {
            ui::show(mm.tank_die_effect, true);
            ui::play_effect(mm.tank_die_effect);
        } else {
            // A missing effect is logged and no more, because the count below still has to go down
            // or the run could not be cleared.
            engine::log("Game_dungeon: no tank explosion effect in the scene; the kill goes on");
        }
    } else if (kind >= 2 && kind <= 6) {
        battle::sound(&Sound::PlayMonsterDeath);
        mm.play_death_effect_dun2();
    }
    int* left = now_count(kind);
    // A kill with the counter already at 0 is not counted. Otherwise the counter is lowered before
    // isDunClear() reads it, so the last kill takes it from 1 to 0 and opens the result.
    if (left && *left >= 1) {
        --*left;
        isDunClear();
    }
}

}  // namespace game
