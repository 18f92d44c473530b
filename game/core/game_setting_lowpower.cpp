// The low-power side of game_setting: the screen, its tallies, time, clock and battery, and the
// way in and out.
#include <cmath>
#include <cstdio>

#include "engine/base/log.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Game_lowPower.hpp"
#include "game/core/Sound.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/lowmodeChk.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::set_text;
using ui::show;

// Unlock buttons are dim while off and bright while on.
constexpr engine::Color kDim = engine::Color::rgba8(96, 95, 95);
constexpr engine::Color kBright = engine::Color::rgba8(226, 223, 223);

// A left-aligned line of the screen.
engine::GameObject& line(engine::GameObject& parent, const char* name, float y, int size = 30) {
    engine::GameObject& t = ui::text(parent, name, "", y, 600, 48, size);
    // Alignment is set on the text component after creation, so the tally lines start at one left
    // edge however long their numbers grow.
    t.text()->align = engine::Text::Align::Left;
    return t;
}

// Takes a level from 0 to 1 and rounds to the nearest whole percent: 0.876 gives "88%". Callers
// sort out negative levels first.
std::string percent(float level) { return std::to_string(std::lround(level * 100.0f)) + "%"; }

std::string big_text(const engine::BigInt& v) {
    auto* n = numToStr::Instance();
    // Without a numToStr in the scene the amount is written out in full digits.
    return n ? n->getNum(v) : v.str();
}

}  // namespace

// Needs g.window_setting to be set already, since it is dereferenced as the parent of the first
// window.
void game_setting::build_low_power(engine::GameObject& obj, game_setting& g) {
    // The window that leads in, inside the settings window, with the display options.
    engine::GameObject& win = ui::window(*g.window_setting, "window_low_power", 600, 700, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    g.window_low_power = &win;
    ui::text(panel, "txt_title", "저전력 모드", 300, 540, 60, 34);
    ui::text(panel, "txt_info",
             "화면 표시를 줄여 배터리를 아낍니다.\n전투는 계속 진행되며\n획득한 보상이 화면에 표시됩니다.", 170,
             540, 150, 24);
    Game_lowPower::create(panel, 40);
    ui::button(panel, "bt_start", "시작", -125, -270, [&g] { g.LowPwrModeOn(); });
    ui::button(panel, "bt_close", "닫기", 125, -270, [&g] { g.close_low_power_mode(); }, 220, 80, "bt_cancel");

    // The two views. The low-power one covers the whole canvas and takes every touch.
    g.camera1_ori = &ui::full(obj, "camera1_ori");
    engine::GameObject& low = ui::full(obj, "camera_low");
    low.add_image("white").color = engine::Color::rgba8(12, 14, 18);
    low.set_blocks_input(true);
    low.set_active(false);
    g.camera_low = &low;

    engine::GameObject& screen = ui::full(low, "win_lowpower");
    // Hidden separately from its parent camera_low, so LowPwrModeOn() has to show both before
    // anything appears.
    screen.set_active(false);
    g.win_lowpower = &screen;
    ui::text(screen, "txt_title", "저전력 모드", 540, 600, 60, 34);
    g.txt_now_time = &ui::text(screen, "txt_now_time", "", 420, 600, 120, 96);
    g.img_bettery = &ui::image(screen, "img_bettery", "", -50, 330, 60, 30);
    g.txt_bettery = &ui::text(screen, "txt_bettery", "", 330, 120, 48, 28);
    g.txt_bettery->rect.position.x = 40;
    for (int i = 0; i < 7; ++i) g.spr_bettery[static_cast<std::size_t>(i)] = "battery_" + std::to_string(i);

    g.txt_stage = &ui::text(screen, "txt_stage", "", 230, 600, 60, 40);
    g.txt_stage_mode = &ui::text(screen, "txt_stage_mode", "", 180, 600, 48, 28);
    ui::text(screen, "txt_time_title", "사냥 시간", 110, 600, 48, 26);
    g.obj_nowtime_lowpwr = &ui::text(screen, "obj_nowtime_lowpwr", "", 65, 600, 48, 32);
    g.txt_gold = &line(screen, "txt_gold", -20);
    g.txt_dun_ticket = &line(screen, "txt_dun_ticket", -70);
    g.txt_rullet_ticket = &line(screen, "txt_rullet_ticket", -120);
    g.txt_drop_item = &line(screen, "txt_drop_item", -170);
    g.txt_kill_monster = &line(screen, "txt_kill_monster", -220);
    g.txt_kill_boss_monster = &line(screen, "txt_kill_boss_monster", -270);
    // The refining stone line sits in a holder of its own, so setText_LwPwr() can hide the whole
    // row by switching the holder.
    g.obj_jr_ticket = &ui::place(screen, "obj_jr_ticket", 0, -320, 600, 48);
    g.txt_jr_ticket = &line(*g.obj_jr_ticket, "txt_jr_ticket", 0);

    ui::text(screen, "txt_unlock", "세 버튼을 모두 눌러 저전력 모드를 해제하세요.", -430, 640, 48, 26);
    // Addresses of the three members, so the loop can store each new button in its own field.
    engine::GameObject** unlock[] = {&g.bt_lowpwr1, &g.bt_lowpwr2, &g.bt_lowpwr3};
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because i is gone by the time a button is pressed. The
        // three buttons stand at x -200, 0 and 200.
        auto& b = ui::image_button(screen, "bt_lowpwr" + std::to_string(i + 1), "bt_lowpwr",
                                   static_cast<float>(i - 1) * 200.0f, -530, [&g, i] { g.click_LowPwrMode(i); },
                                   150, 150);
        b.image()->color = kDim;
        *unlock[i] = &b;
    }
}

// Asks no gate; the network and the mode are checked in LowPwrModeOn(), when the start button is
// pressed.
void game_setting::open_low_power_mode() { show(window_low_power, true); }
void game_setting::close_low_power_mode() { show(window_low_power, false); }

void game_setting::LowPwrModeOn() {
    auto* com = Communicator::Instance();
    if (com ? com->chkInternet() != 1 : !engine::app().device().network_reachable()) return;
    if (auto* m = mode_check::Instance(); m && !m->modeCheck()) return;
    // The chat stops polling behind the dark screen.
    if (auto* chat = chatting_controler::Instance()) chat->close_chatting_bt();

    // Must precede setText_LwPwr(), or the screen would open with counts from before this stay.
    clear_tallies();
    setText_LwPwr();
    show(win_lowpower, true);
    store::set(keys::lowpower, 1);
    store::save();
    // States and colours are reset together; a flag left on from an earlier stay would let fewer
    // than three presses unlock the screen.
    isLowPwrOn = {};
    for (auto* b : {bt_lowpwr1, bt_lowpwr2, bt_lowpwr3}) ui::set_image_color(b, kDim);
    // Stops the music without touching the stored bgm_on, which is how LowPwrModeOff() knows
    // whether to bring it back.
    if (auto* s = Sound::Instance()) s->BGSoundSpeedOff();
    show(window_setting, false);
    show(camera1_ori, false);
    show(camera_low, true);
    if (auto* l = lowmodeChk::Instance()) l->setLowmode();

    // Zeroed before the routine starts, because its first pass prints this time and picks the
    // battery sprite by it. An old timer is stopped as well, since two running at once would each
    // add 60 a minute.
    int_nowtime_lowpwr = 0;
    if (cor_timer_lowpwr) stop_routine(cor_timer_lowpwr);
    cor_timer_lowpwr = start_routine("low_power_time", low_power_time());
}

void game_setting::click_LowPwrMode(int idx) {
    if (idx < 0 || idx > 2) return;
    auto i = static_cast<std::size_t>(idx);
    // Each press flips its button and the state stays, so the three need not be held together.
    // Pressing 0, 1, 1, 2 leaves button 1 off and the screen locked; one more press of 1 opens it.
    isLowPwrOn[i] = !isLowPwrOn[i];
    engine::GameObject* buttons[] = {bt_lowpwr1, bt_lowpwr2, bt_lowpwr3};
    ui::set_image_color(buttons[i], isLowPwrOn[i] ? kBright : kDim);
    if (isLowPwrOn[0] && isLowPwrOn[1] && isLowPwrOn[2]) LowPwrModeOff();
}

void game_setting::LowPwrModeOff() {
    for (auto* t : {txt_stage, txt_stage_mode, txt_gold, txt_dun_ticket, txt_rullet_ticket, txt_drop_item,
                    txt_kill_monster, txt_kill_boss_monster, txt_jr_ticket})
        set_text(t, "");
    int_nowtime_lowpwr = 0;
    if (cor_timer_lowpwr) stop_routine(cor_timer_lowpwr);
    // Zero stands for "no timer", the value tested before each stop_routine() here and in
    // LowPwrModeOn().
    cor_timer_lowpwr = 0;
    clear_tallies();
    show(win_lowpower, false);
    store::set(keys::lowpower, 0);
    store::save();
    show(window_setting, false);
    show(camera1_ori, true);
    show(camera_low, false);
    if (auto* l = lowmodeChk::Instance()) l->LowmodeOff();
    // The music returns only if the player's own switch is on.
    if (store::get(keys::bgm_on) == 1)
        if (auto* s = Sound::Instance()) s->BGSoundSpeedOn();
}

void game_setting::setText_LwPwr() {
    set_text(txt_stage, "STAGE " + std::to_string(store::get(keys::stage)) + "-" +
                            std::to_string(store::get(keys::substage)));
    // Boss repeat wins when both settings are 1.
    const char* mode = store::get(keys::boss_repeat) == 1 ? "(보스 반복)"
                       : store::get(keys::boss_auto) == 1 ? "(자동 진행)"
                                                          : "(일반 사냥)";
    set_text(txt_stage_mode, mode);
    set_text(txt_gold, "골드 x" + big_text(cnt_gold));
    set_text(txt_dun_ticket, "던전 티켓 x" + std::to_string(cnt_dun_ticket) + "장");
    set_text(txt_rullet_ticket, "룰렛 티켓 x" + std::to_string(cnt_rullet_tick) + "장");
    set_text(txt_drop_item, "스테이지 필드 드롭 아이템 x" + std::to_string(cnt_drop_item) + "개");
    set_text(txt_kill_monster, "몬스터 킬 수 x" + std::to_string(cnt_kill_monster) + " 마리");
    set_text(txt_kill_boss_monster, "보스 몬스터 킬 수 x" + std::to_string(cnt_kill_boss_monster) + " 마리");
    // Refining stones drop only on these stages.
    int stage = store::get(keys::stage);
    // Both ranges include their ends: stages 11 and 18 show the row, 19 to 24 hide it, 25 shows it
    // again.
    bool stones = (stage >= 11 && stage <= 18) || (stage >= 25 && stage <= 38);
    show(obj_jr_ticket, stones);
    if (stones) set_text(txt_jr_ticket, "제련석 x" + std::to_string(cnt_jr_ticket) + "개");
}

std::string game_setting::elapsed_text(int seconds) {
    char buf[32];
    // For 3900 s the remainder is 300 s, so "05" minutes follow 1 hour: "1시간 05분". Hours are not
    // wrapped at 24, and leftover seconds are dropped.
    std::snprintf(buf, sizeof buf, "%02d", (seconds % 3600) / 60);
    return std::to_string(seconds / 3600) + "시간 " + buf + "분";
}

std::string game_setting::clock_text(int hour24, int minute) {
    // Hours 0 and 12 both become 12, and 15 becomes 3. There is no morning or afternoon mark, so
    // 3:07 and 15:07 both read "03:07".
    int h = hour24 % 12 == 0 ? 12 : hour24 % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, minute);
    return buf;
}

void game_setting::setStauts_LwPwr() {
    // Despite the names, min takes the hours and sec the minutes: 3900 s gives 1 and 5.
    min = int_nowtime_lowpwr / 3600;
    sec = (int_nowtime_lowpwr % 3600) / 60;
    set_text(obj_nowtime_lowpwr, elapsed_text(int_nowtime_lowpwr));
    engine::Battery b = engine::app().device().battery();
    // An unknown (negative) level leaves the text as it is; low_power_time() is the one that
    // blanks it.
    if (b.level >= 0) set_text(txt_bettery, percent(b.level));
}

engine::Routine game_setting::low_power_time() {
    // Has no end of its own and runs until stop_routine(). The first pass draws at once without
    // adding time; each later one follows a 60 s wait and adds that minute.
    for (bool first = true;; first = false) {
        if (!first) int_nowtime_lowpwr += 60;
        engine::Device& device = engine::app().device();
        engine::Battery b = device.battery();
        engine::log("batteryLevel : " + std::to_string(b.level));
        set_text(txt_bettery, b.level < 0 ? std::string() : percent(b.level));
        // Shown again on each pass, because an earlier pass may have hidden the icon while the
        // battery state was unknown.
        show(img_bettery, true);
        if (b.status == engine::BatteryStatus::unknown)
            show(img_bettery, false);
        else if (b.status == engine::BatteryStatus::charging || b.status == engine::BatteryStatus::full)
            ui::set_sprite(img_bettery, spr_bettery[6]);
        else
            ui::set_sprite(img_bettery, spr_bettery[int_nowtime_lowpwr == 0 ? 0 : 5]);
        // Comes last so that an unknown level hides the icon whatever the status chose above.
        if (b.level < 0) show(img_bettery, false);
        engine::LocalDateTime now = device.clock().now();
        // Read once per pass, so the clock can trail by up to a minute: entered at 3:07:50, it
        // shows "03:07" until about 3:08:50.
        set_text(txt_now_time, clock_text(now.hour, now.minute));
        setStauts_LwPwr();
        co_await engine::wait(60);
    }
}

}  // namespace game
