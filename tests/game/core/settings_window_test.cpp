// The settings window, the nickname change and the low-power screen in the main scene as the game
// builds it, on the scene clock with the fake transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/md5.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/battle/battle_fixture.hpp"
#include "common/protocol/request.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Game_lowPower.hpp"
#include "game/core/system_manager.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/nick_chg_controler.hpp"
#include "game/core/toastMessage.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::FakeHttpTransport;
using game::game_setting;
using game::nick_chg_controler;

// Seeds the store and takes both window instances in the constructor, so a test can still change
// the store or the battery before it calls begin(). A test that loads the scene again must fetch
// the instances again.
class SettingsScene : public battle_test::BattleTest {
protected:
    FakeHttpTransport* fake = eng.fake_http();
    engine::AudioRecorder& rec = eng.audio().recorder();
    game_setting* gs = nullptr;
    nick_chg_controler* nick = nullptr;
    test_support::TempDir power;

    SettingsScene() {
        eng.settings.set("server_address", std::string("http://127.0.0.1:9/"));
        prefs.set_text("gid", "g123");
        prefs.set_text("ruby", "50");
        prefs.set_text("nickname", "용사");
        prefs.set_text("usertag", "12345678");
        prefs.set_text("login_code", "lc");
        prefs.set_int("bgm_on", 1);
        prefs.set_int("step", 150);
        gs = game_setting::Instance();
        nick = nick_chg_controler::Instance();
        // Start without a battery, in a temporary directory, so that no reading depends on the
        // machine running the tests.
        set_battery(false, 0, "");
    }

    // The device's battery: none, or one with its capacity (percent) and status.
    void set_battery(bool present, int capacity, const std::string& status) {
        // Removing the directory first keeps files of an earlier battery from surviving, and an
        // absent directory is how "no battery" is expressed.
        std::filesystem::remove_all(power.path + "/BAT0");
        if (present) {
            std::filesystem::create_directories(power.path + "/BAT0");
            std::ofstream(power.path + "/BAT0/type") << "Battery\n";
            std::ofstream(power.path + "/BAT0/capacity") << capacity << "\n";
            std::ofstream(power.path + "/BAT0/status") << status << "\n";
        }
        // The device is built anew because the options are given at construction. It shares the
        // engine's fake clock, so device time and scene time move together.
        engine::DeviceOptions o;
        o.data_dir = power.path;
        o.power_supply_dir = power.path;
        o.clock = eng.fake_clock();
        eng.services().device = std::make_unique<engine::Device>(o);
        engine::Device* d = eng.services().device.get();
        // The callback holds a plain pointer to the device, so it has to be set again after each
        // replacement; the earlier one would point at a destroyed device.
        eng.http().set_reachability([d] { return d->network_reachable(); });
    }

    // Gives an empty string for a null object, for one without a text component and for an empty
    // text alike, so an expected "" does not tell these apart.
    static std::string txt(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    std::string coupon_banner() const { return banner(toasts->img_toast2); }
    // Writes straight into the input field, which the object must have; there is no null check
    // here.
    void type(engine::GameObject* field, const std::string& text) { field->input_field()->text = text; }
};

TEST_F(SettingsScene, SwitchesPersistAndTheSoundObeysAtOnce) {
    begin();
    EXPECT_EQ(txt(gs->txt_userTag), "용사<color=#B7B7B7> #12345678</color>");
    EXPECT_TRUE(gs->bgm_on->shown());
    EXPECT_FALSE(gs->bgm_off->shown());

    // Music is silenced through its pitch, 0 for off and 1 for on, and the stored switch and the
    // two button images change in the same call.
    gs->bgmOnoff(0);
    EXPECT_EQ(prefs.get_int("bgm_on"), 0);
    EXPECT_EQ(game::Sound::Instance()->audioSource_ingameBG->pitch(), 0.0f);
    EXPECT_FALSE(gs->bgm_on->shown());
    EXPECT_TRUE(gs->bgm_off->shown());
    gs->bgmOnoff(1);
    EXPECT_EQ(game::Sound::Instance()->audioSource_ingameBG->pitch(), 1.0f);

    gs->efsOnOff(0);
    EXPECT_EQ(prefs.get_int("efs_on"), 0);
    // Earlier clicks are dropped from the recorder, so the count below can come from PlayButton1
    // alone.
    rec.clear();
    at(1);
    game::Sound::Instance()->PlayButton1();
    EXPECT_EQ(rec.heard("button1"), 0u);
    EXPECT_TRUE(gs->bt_efs_off->shown());

    // Any other index only clicks (and the click is silent while effects are off).
    gs->efsOnOff(1);
    at(2);
    rec.clear();
    gs->bgmOnoff(2);
    EXPECT_EQ(rec.heard("button_click"), 1u);
    EXPECT_EQ(prefs.get_int("bgm_on"), 1);

    // The next scene draws the switches from the store.
    prefs.set_int("efs_on", 0);
    // The store was written directly, not through efsOnOff, so the new scene can know the switch
    // from nowhere else. advance(0) lets the load take effect without moving the clock, and gs is
    // fetched again because the old pointer belongs to the replaced scene.
    eng.scenes.load("MainScene");
    eng.advance(0);
    gs = game_setting::Instance();
    EXPECT_TRUE(gs->bt_efs_off->shown());
    EXPECT_FALSE(gs->bt_efs_on->shown());
}

TEST_F(SettingsScene, CopiesGoToTheClipboardAndTheLinksToTheDevice) {
    begin();
    // The clipboard gets plain text, without the colour markup that the label in the window
    // carries.
    gs->copyUid();
    EXPECT_EQ(eng.device().clipboard(), "용사 #12345678");
    EXPECT_EQ(txt(game::toastMessage::Instance()->txt_toast2), game_setting::kTagCopied);
    gs->copyEmail();
    EXPECT_EQ(eng.device().clipboard(), "support@idlefire.example");
    gs->showMessage_cafe();
    gs->moveCafe();
    gs->moveMarket();
    gs->moveKaKao();
    // Four calls but three addresses: showMessage_cafe asks first and opens nothing, and moveCafe
    // both opens the link and closes the question.
    ASSERT_EQ(eng.device().opened_urls().size(), 3u);
    EXPECT_EQ(eng.device().opened_urls()[0], "https://community.idlefire.example/");
    EXPECT_FALSE(gs->win_alert_cafe_Message->shown());
    // The settings window arms the manual save.
    gs->openWindow();
    EXPECT_TRUE(gs->window_setting->shown());
    EXPECT_TRUE(game::system_manager::Instance()->saved);
}

TEST_F(SettingsScene, TheNoticeIsFetchedAtMostOnceInTenSeconds) {
    // The server separates lines with <br>, which the window turns into line breaks.
    fake->reply_always("zelk_notice.php", FakeHttpTransport::body("첫 줄<br>둘째 줄"));
    begin();
    gs->openWindow_notice();
    at(0.1);
    EXPECT_EQ(txt(gs->txt_notice), "첫 줄\n둘째 줄");
    ASSERT_EQ(fake->requests_to("zelk_notice.php").size(), 1u);
    const std::string url = fake->requests_to("zelk_notice.php")[0];
    const std::string keynum = std::to_string(game::Communicator::Instance()->keyNum);
    // The Key is the MD5 of the ruby text followed directly by the session's keyNum, so both must
    // be the same values that travel in the query.
    EXPECT_NE(url.find("?keynum=" + keynum + "&estrRuby=50&Key=" + engine::md5_hex("50" + keynum)),
              std::string::npos);

    gs->closeWindow_notice();
    // The wait counts from the last fetch, at time 0, not from the last opening. At 9.5 the loaded
    // text is shown again, and at 10.1 a fetch goes out although the window was opened just 0.6
    // seconds before.
    at(9.5);
    gs->openWindow_notice();
    at(9.6);
    EXPECT_EQ(fake->requests_to("zelk_notice.php").size(), 1u);  // the loaded text stays
    EXPECT_TRUE(gs->window_notice->shown());
    gs->closeWindow_notice();
    at(10.1);
    gs->openWindow_notice();
    at(10.2);
    EXPECT_EQ(fake->requests_to("zelk_notice.php").size(), 2u);
}

TEST_F(SettingsScene, CouponsAreRefusedBeforeStageTwoFiftyAndWithBlanks) {
    // Step 100 is stage 2-50, with fifty steps to a stage. It is still refused, so the stage has
    // to be cleared and step 101 is the first that passes.
    prefs.set_int("step", 100);
    begin();
    gs->openWindow_coupon();
    EXPECT_FALSE(gs->win_coupon->shown());
    EXPECT_EQ(msg(), game_setting::kClearStage);
    type(gs->txt_inputfield, "WELCOME100");
    // The stage is checked again on submitting, not just on opening: the window stayed closed, and
    // a direct call with a plausible code still sends nothing.
    gs->inPutCoupin();
    prefs.set_int("step", 101);
    // A code of blanks counts as empty and is answered with the banner instead of a request.
    type(gs->txt_inputfield, "  ");
    gs->inPutCoupin();
    EXPECT_EQ(coupon_banner(), game_setting::kEnterCoupon);
    EXPECT_TRUE(fake->requests_to("use_coupon.php").empty());
}

TEST_F(SettingsScene, EveryCouponReplyAndOneRequestInFlight) {
    struct Case {
        const char* reply;
        std::string banner;  // on the coupon banner
        std::string result;  // the result window's text, empty: not shown
        const char* ruby;
    };
    // A reply is either a single word or "ok.kind.name.amount". Kind 0 is added to the rubies, so
    // 50 and 100 give 150, while kind 1 is announced and leaves them at 50. A reply with a missing
    // field, an unknown kind or an amount such as "1e3" shows nothing and grants nothing.
    const Case cases[] = {
        {"used", std::string(game_setting::kCouponUsed), "", "50"},
        {"not", std::string(game_setting::kCouponNot), "", "50"},
        {"already", std::string(game_setting::kCouponAlready), "", "50"},
        {"ok.0.루비.100", "", "루비 100개 획득", "150"},
        {"ok.1.에너지 드링크.5", "", "에너지 드링크 5개 획득", "50"},
        {"ok.0.루비", "", "", "50"},      // a field missing
        {"ok.0.루비.1e3", "", "", "50"},  // an amount that is not a number
        {"ok.x.루비.100", "", "", "50"},
        {"", "", "", "50"},
    };
    begin();
    double t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // All cases share one scene, so the rubies, the banner text and the result window are
        // reset; a leftover from one case could otherwise pass or fail the next.
        prefs.set_text("ruby", "50");
        toasts->img_toast2->find_child("txt")->text()->text.clear();
        gs->close_coupon_result();
        // The half-second delay keeps the request pending while the second press comes, and the
        // one-second step below gets past it.
        fake->reply("use_coupon.php", FakeHttpTransport::body(c.reply, 0.5));
        type(gs->txt_inputfield, "A&B#C 1");
        gs->inPutCoupin();
        gs->inPutCoupin();  // pending: nothing
        at(t += 1);
        EXPECT_EQ(coupon_banner(), c.banner);
        EXPECT_EQ(gs->win_coupon_use->shown(), !c.result.empty());
        EXPECT_EQ(txt(gs->txt_coupon_use), c.result);
        EXPECT_EQ(prefs.get_text("ruby"), c.ruby);
        // The flag must be true again after unreadable and empty replies too, since the next round
        // has to be able to send.
        EXPECT_TRUE(gs->isReturnCoup);
    }
    auto sent = fake->requests_to("use_coupon.php");
    // Each case pressed twice, so one request per case proves that the second press was dropped.
    ASSERT_EQ(sent.size(), std::size(cases));
    // The code travels whole, "&" and "#" as data.
    EXPECT_NE(sent[0].find("&coupon=A%26B%23C%201&login_code=lc"), std::string::npos);
    // The nickname is escaped byte by byte as UTF-8: two syllables of three bytes each give six
    // escapes.
    EXPECT_NE(sent[0].find("&nickName=%EC%9A%A9%EC%82%AC&"), std::string::npos);
}

TEST_F(SettingsScene, NicknameChangeNeedsATicketAndSendsTheTrimmedName) {
    begin();
    prefs.set_int("nickTicket", 0);
    // Without a ticket the window does not open at all, so the name checks further down are
    // reached with a ticket in hand.
    nick->bt_open_win();
    EXPECT_FALSE(nick->win_obj->shown());
    EXPECT_EQ(msg(), nick_chg_controler::kNoTicket);

    prefs.set_int("nickTicket", 2);
    nick->bt_open_win();
    ASSERT_TRUE(nick->win_obj->shown());
    type(nick->txt_message, "   ");
    nick->bt_chgNick();
    EXPECT_EQ(msg(), game::make_nickname::kEmptyText);
    EXPECT_FALSE(nick->win_alert->shown());
    type(nick->txt_message, "xgmx");
    nick->bt_chgNick();
    EXPECT_EQ(msg(), nick_chg_controler::kBanned);
    EXPECT_EQ(nick->txt_message->input_field()->text, "xgmx");  // kept for a correction

    // Scripted replies are used up in order: the first attempt is refused as taken and the second
    // succeeds.
    fake->reply("zelk_nickname_chg.php", FakeHttpTransport::body("false", 0.2));
    fake->reply("zelk_nickname_chg.php", FakeHttpTransport::body("true", 0.2));
    type(nick->txt_message, " 새이름 ");
    nick->bt_chgNick();
    ASSERT_TRUE(nick->win_alert->shown());
    // The question shows the name as typed, blanks included; trimming applies to what is sent and
    // stored.
    EXPECT_EQ(txt(nick->txt_alert_message), "닉네임을\n\n 새이름 \n\n로 변경하시겠습니까 ?");
    nick->bt_ok_chgNick();
    at(1);
    EXPECT_EQ(txt(nick->txt_result_message), nick_chg_controler::kTaken);
    // A refusal by the server costs nothing: ticket and nickname change after a "true" reply, not
    // when the request is sent.
    EXPECT_EQ(prefs.get_int("nickTicket"), 2);
    EXPECT_EQ(prefs.get_text("nickname"), "용사");

    type(nick->txt_message, " 새이름 ");
    nick->bt_chgNick();
    nick->bt_ok_chgNick();
    at(2);
    EXPECT_EQ(txt(nick->txt_result_message), nick_chg_controler::kChanged);
    EXPECT_EQ(prefs.get_text("nickname"), "새이름");
    // Success clears the ticket count, from 2 to 0, rather than taking one off.
    EXPECT_EQ(prefs.get_int("nickTicket"), 0);
    nick->bt_ok_result_chgNick();
    EXPECT_FALSE(nick->win_obj->shown());

    auto sent = fake->requests_to("zelk_nickname_chg.php");
    ASSERT_EQ(sent.size(), 2u);
    // The Key is made with the nickname held when it was sent, the new one goes trimmed.
    EXPECT_NE(sent[1].find("?Key=" + engine::md5_hex("g123용사") + "&gid=g123&chg_nickname=" +
                           game::escape_query_value("새이름") + "&nickname=" + game::escape_query_value("용사")),
              std::string::npos);
}

TEST_F(SettingsScene, TheLowPowerScreenSilencesToastsAndEffectsAndLeavesByThreeButtons) {
    // Nine full stages of fifty steps make 450, and the remaining 7 is the step within stage 10.
    prefs.set_int("step", 457);  // 10-7
    set_battery(true, 57, "Discharging");
    begin();
    gs->openWindow();
    // Entering swaps the cameras, closes the settings window, mutes the music and stores the mode,
    // which other code reads from "lowpower".
    gs->LowPwrModeOn();
    EXPECT_EQ(prefs.get_int("lowpower"), 1);
    EXPECT_TRUE(gs->camera_low->visible());
    EXPECT_TRUE(gs->win_lowpower->visible());
    EXPECT_FALSE(gs->camera1_ori->shown());
    EXPECT_FALSE(gs->window_setting->shown());
    EXPECT_EQ(game::Sound::Instance()->audioSource_ingameBG->pitch(), 0.0f);
    EXPECT_EQ(txt(gs->txt_stage), "STAGE 10-7");
    EXPECT_EQ(txt(gs->txt_stage_mode), "(일반 사냥)");
    EXPECT_EQ(txt(gs->obj_nowtime_lowpwr), "0시간 00분");
    EXPECT_EQ(txt(gs->txt_bettery), "57%");
    // The percentage is right on entry while the icon is still at battery_0; 57% is drawn as
    // battery_5 by the later check.
    EXPECT_EQ(gs->img_bettery->image()->sprite, "battery_0");
    EXPECT_FALSE(gs->obj_jr_ticket->shown());  // no refining stones on stage 10

    // Toasts and effect sounds are silent.
    rec.clear();
    at(1);
    toasts->alarm_msg("보이면 안 됩니다");
    game::Sound::Instance()->PlayButton1();
    // An older message may still be on the banner, so the test asks just that the new text did not
    // replace it.
    EXPECT_NE(msg(), "보이면 안 됩니다");
    EXPECT_EQ(rec.heard("button1"), 0u);

    // The screen shows the time since it was entered, not the time of day: 3901 seconds are 1 hour
    // and 5 minutes, with the odd second dropped and the minutes padded to two digits.
    at(65 * 60 + 1);
    EXPECT_EQ(txt(gs->obj_nowtime_lowpwr), "1시간 05분");
    EXPECT_EQ(gs->img_bettery->image()->sprite, "battery_5");

    // One button twice releases it; all three at once leave.
    gs->click_LowPwrMode(0);
    gs->click_LowPwrMode(0);
    gs->click_LowPwrMode(1);
    gs->click_LowPwrMode(2);
    EXPECT_EQ(prefs.get_int("lowpower"), 1);
    // Buttons 1 and 2 are still held from the presses above, so this one completes the set; the
    // order of pressing does not matter.
    gs->click_LowPwrMode(0);
    EXPECT_EQ(prefs.get_int("lowpower"), 0);
    EXPECT_FALSE(gs->camera_low->shown());
    EXPECT_TRUE(gs->camera1_ori->shown());
    EXPECT_EQ(game::Sound::Instance()->audioSource_ingameBG->pitch(), 1.0f);
    EXPECT_EQ(txt(gs->txt_gold), "");

    // Without music on, leaving keeps it silent.
    prefs.set_int("bgm_on", 0);
    gs->LowPwrModeOn();
    game::Sound::Instance()->BGSoundSpeedOff();
    for (int i = 0; i < 3; ++i) gs->click_LowPwrMode(i);
    // Leaving raised the pitch to 1.0 above because bgm_on was 1. With 0 in the store it has to
    // stay at 0.
    EXPECT_EQ(game::Sound::Instance()->audioSource_ingameBG->pitch(), 0.0f);
}

TEST_F(SettingsScene, BatteryClockAndRefiningLine) {
    begin();
    gs->LowPwrModeOn();  // no battery the system can tell
    EXPECT_EQ(txt(gs->txt_bettery), "");
    EXPECT_FALSE(gs->img_bettery->shown());
    for (int i = 0; i < 3; ++i) gs->click_LowPwrMode(i);

    // The device is exchanged between two entries, so the second entry must read the battery
    // afresh instead of keeping "none" from the first.
    set_battery(true, 80, "Charging");
    gs->LowPwrModeOn();
    EXPECT_TRUE(gs->img_bettery->shown());
    EXPECT_EQ(gs->img_bettery->image()->sprite, "battery_6");
    EXPECT_EQ(txt(gs->txt_bettery), "80%");

    // The pairs sit on both sides of each edge: the line appears from stage 11 to 18 and again
    // from 25. The first element names the pair type, which the bare braces after it need.
    // setText_LwPwr redraws from the store, so the screen need not be entered again.
    for (auto [stage, shown] : {std::pair{10, false}, {11, true}, {18, true}, {19, false}, {24, false},
                                {25, true}, {38, true}}) {
        prefs.set_int("stage", stage);
        gs->setText_LwPwr();
        EXPECT_EQ(gs->obj_jr_ticket->shown(), shown) << stage;
    }
    EXPECT_EQ(txt(gs->txt_jr_ticket), "제련석 x0개");

    // A twelve-hour clock without a morning or afternoon mark: hours 0 and 12 both read 12, and 13
    // reads 01.
    EXPECT_EQ(game_setting::clock_text(0, 5), "12:05");
    EXPECT_EQ(game_setting::clock_text(13, 30), "01:30");
    EXPECT_EQ(game_setting::clock_text(12, 0), "12:00");
    // One second short of four hours still reads 3 hours 59 minutes, as the text rounds down.
    EXPECT_EQ(game_setting::elapsed_text(3 * 3600 + 59 * 60 + 59), "3시간 59분");
}

TEST_F(SettingsScene, EnteringOfflineOrInASideModeDoesNothing) {
    begin();
    eng.device().set_network_reachable(false);
    gs->LowPwrModeOn();
    // The key may not have been written yet, so the test asks for "not 1" rather than for 0.
    EXPECT_NE(prefs.get_int("lowpower"), 1);
    // The network comes back first, so that the dungeon flag alone can be the reason for the
    // second refusal.
    eng.device().set_network_reachable(true);
    sc->isDungeon = true;
    gs->LowPwrModeOn();
    EXPECT_NE(prefs.get_int("lowpower"), 1);
    EXPECT_FALSE(gs->camera_low->shown());
}

TEST_F(SettingsScene, DisplayOptionsFlipAndPersist) {
    begin();
    gs->openWindow();
    gs->open_low_power_mode();
    eng.advance(0);  // the options start with their window
    auto* options = game::Game_lowPower::Instance();
    ASSERT_NE(options, nullptr);
    // Merely opening the options stores their starting values, before any click.
    EXPECT_EQ(prefs.get_int("lowpower_mode2"), 0);
    EXPECT_TRUE(prefs.has_key("lowpower_mode3"));
    // The index starts at 0 and the key's number at 1, so index 1 flips lowpower_mode2. Index 3
    // therefore lies beyond lowpower_mode3 and is ignored.
    options->click_mode(1);
    EXPECT_EQ(prefs.get_int("lowpower_mode2"), 1);
    EXPECT_EQ(options->bt2->image()->sprite, "toggle_on");
    options->click_mode(3);  // no such option
    eng.scenes.load("MainScene");
    eng.advance(0);
    EXPECT_EQ(prefs.get_int("lowpower_mode2"), 1);
}

}  // namespace
