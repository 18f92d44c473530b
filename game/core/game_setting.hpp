#pragma once
// The settings window and the low-power screen of the main scene.
//
// Settings: the music and effect switches (kept in "bgm_on" / "efs_on", obeyed by Sound at once),
// the player tag and the support address copied to the clipboard, the server notice (fetched at
// most once in 10 s), coupons (one request in flight), and the support, community and store links.
//
// Low-power screen: the battle goes on behind a plain screen that shows only what this stay has
// earned (the tallies of lowpower_tallies), the time spent, the clock and the battery. Leaving
// takes all three unlock buttons pressed at once.
//
// The main screen opens the window with openWindow(); every other operation is a button of the
// windows built by create().
#include <array>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/task.hpp"
#include "game/core/lowpower_tallies.hpp"

namespace game {

class game_setting : public engine::Component, public lowpower_tallies, public engine::Single<game_setting> {
public:
    using engine::Single<game_setting>::Instance;

    static constexpr std::string_view kTagCopied = "이용자 태그가 클립보드에 복사되었습니다.";
    static constexpr std::string_view kEmailCopied = "이메일 주소가 클립보드에 복사되었습니다.";
    static constexpr std::string_view kClearStage = "스테이지 2-50을 클리어하세요.";
    static constexpr std::string_view kEnterCoupon = "쿠폰을 입력하세요.";
    static constexpr std::string_view kCouponUsed = "이미 사용한 쿠폰입니다.";
    static constexpr std::string_view kCouponNot = "존재하지 않는 쿠폰입니다.";
    static constexpr std::string_view kCouponAlready = "동일 종류의 쿠폰은 중복 사용이 불가합니다.";
    static constexpr int kCouponStep = 100;  // "step" must be past 2-50

    // ---- settings ----
    engine::GameObject* window_setting = nullptr;
    engine::GameObject* bgm_on = nullptr;
    engine::GameObject* bgm_off = nullptr;
    engine::GameObject* bt_efs_on = nullptr;
    engine::GameObject* bt_efs_off = nullptr;
    engine::GameObject* txt_userTag = nullptr;
    engine::GameObject* window_notice = nullptr;
    engine::GameObject* txt_notice = nullptr;
    bool click = true;             // the notice may be fetched
    float currentCoolTime = 0;     // seconds the notice has waited
    engine::GameObject* win_coupon = nullptr;
    engine::GameObject* txt_coupon = nullptr;      // the typed code as shown
    engine::GameObject* txt_inputfield = nullptr;  // the code's input field
    engine::GameObject* win_coupon_use = nullptr;
    engine::GameObject* txt_coupon_use = nullptr;
    bool isReturnCoup = true;  // no coupon request pending
    engine::GameObject* window_inform = nullptr;
    engine::GameObject* win_alert_qna_Message = nullptr;
    engine::GameObject* txt_alert_qna_Message = nullptr;
    engine::GameObject* win_alert_cafe_Message = nullptr;
    engine::GameObject* txt_alert_cafe_Message = nullptr;
    engine::GameObject* win_alert_market_Message = nullptr;
    engine::GameObject* txt_alert_market_Message = nullptr;

    // ---- low-power screen ----
    engine::GameObject* window_low_power = nullptr;
    engine::GameObject* win_lowpower = nullptr;
    // The two views: the normal one and the low-power screen's, which covers it. Exactly one is
    // active; the battle runs on under the cover.
    engine::GameObject* camera1_ori = nullptr;
    engine::GameObject* camera_low = nullptr;
    engine::GameObject* bt_lowpwr1 = nullptr;
    engine::GameObject* bt_lowpwr2 = nullptr;
    engine::GameObject* bt_lowpwr3 = nullptr;
    std::array<bool, 3> isLowPwrOn{};
    engine::GameObject* txt_stage = nullptr;
    engine::GameObject* txt_stage_mode = nullptr;
    engine::GameObject* txt_gold = nullptr;
    engine::GameObject* txt_dun_ticket = nullptr;
    engine::GameObject* txt_rullet_ticket = nullptr;
    engine::GameObject* txt_drop_item = nullptr;
    engine::GameObject* txt_kill_monster = nullptr;
    engine::GameObject* txt_kill_boss_monster = nullptr;
    engine::GameObject* obj_jr_ticket = nullptr;
    engine::GameObject* txt_jr_ticket = nullptr;
    engine::GameObject* obj_nowtime_lowpwr = nullptr;  // elapsed time
    engine::GameObject* txt_now_time = nullptr;        // clock
    engine::GameObject* img_bettery = nullptr;
    engine::GameObject* txt_bettery = nullptr;
    std::array<std::string, 7> spr_bettery;  // battery icon sprites; 0, 5 and 6 are used
    int int_nowtime_lowpwr = 0;              // seconds on the screen, in whole minutes
    engine::RoutineId cor_timer_lowpwr = 0;
    int min = 0;  // hours of the elapsed time as last written
    int sec = 0;  // its minutes

    // Builds the settings window, its pop-ups and the low-power screen (all hidden) under `parent`.
    static game_setting& create(engine::GameObject& parent);

    void start() override;

    // ---- settings ----
    void openWindow();
    void closeWindow();
    void bgmOnoff(int idx);
    void efsOnOff(int idx);
    void copyUid();
    void copyEmail();
    void openWindow_notice();
    void getNotice();
    void closeWindow_notice();
    void openWindow_coupon();
    void closeWindow_coupon();
    void inPutCoupin();
    void close_coupon_result();
    void openWindow_inform();
    void closeWindow_inform();
    void showMessage_qna();
    void closeMessage_qna();
    void moveKaKao();
    void showMessage_cafe();
    void closeMessage_cafe();
    void moveCafe();
    void showMessage_market();
    void closeMessage_market();
    void moveMarket();

    // ---- low-power screen ----
    void open_low_power_mode();
    void close_low_power_mode();
    void LowPwrModeOn();
    void click_LowPwrMode(int idx);
    void LowPwrModeOff();
    void setText_LwPwr() override;
    void setStauts_LwPwr() override;

    // "1시간 05분": hours with at least one digit, minutes with two.
    static std::string elapsed_text(int seconds);
    // "03:07": the 12-hour hour and the minute, two digits each.
    static std::string clock_text(int hour24, int minute);

private:
    static void build_low_power(engine::GameObject& obj, game_setting& g);
    engine::Routine CoolTimeCounter();
    engine::Routine getNoticeData();
    engine::Routine useCoupon(std::string code);
    engine::Routine low_power_time();
    void draw_switches();
};

}  // namespace game
