/*
 * Builds the title's sign-in windows and drives the player from the platform sign-in to a loaded
 * account. A signed-in event leads to chkVersion, then loadUserData, then loadMyRank; each starts
 * a routine that awaits one server call and hands the reply to its apply method, which begins the
 * next step or ends the road. road_ tells which events and retries are accepted, and waiting_
 * remembers a step held back while offline. Failures meet in fail_road, from where retrey_login
 * starts again at the sign-in.
 */
#include "game/core/gps_login.hpp"

#include <cmath>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/base/text.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/services.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/server_call.hpp"
#include "common/protocol/reply.hpp"
#include "game/core/store.hpp"
#include "common/account/grade_rule.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::replace_all;

using ui::set_text;
using ui::show;

// Builds one progress note, hidden at first; the road shows it when its step begins.
engine::GameObject& status(engine::GameObject& parent, const char* name, const char* text) {
    engine::GameObject& note = ui::image(parent, name, "status_bg", 0, 120, 520, 100);
    note.rect.anchor_min = note.rect.anchor_max = {0.5f, 0.0f};
    note.image()->color = engine::Color::rgba8(0, 0, 0, 150);
    ui::text(note, "txt", text, 15, 500, 50, 26);
    note.set_active(false);
    return note;
}

void quit() {
    engine::app().device().request_quit();
    engine::app().quit_requested = true;
}

}  // namespace

// The windows are built first, then the component that points to them, and the buttons last,
// because their callbacks capture the component by reference. The component and its windows sit
// under the same object.
gps_login& gps_login::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "gps_login");

    // The three progress notes sit low on the title and take no input, so the terms can be read
    // and agreed while the road runs.
    engine::GameObject& login = status(obj, "win_login", "로그인 중입니다...");
    engine::GameObject& version_load = status(obj, "win_version_load", "버전 확인 중입니다...");
    engine::GameObject& server = status(obj, "win_server", "계정 정보를 불러오는 중입니다.");
    // The placeholder matches maxGauge (61); set_gauge rewrites it once the login starts.
    engine::GameObject& gauge = ui::text(server, "loadGuage", "(0/61)", -30, 400, 40, 24);

    engine::GameObject& version = ui::window(obj, "win_version");
    ui::text(ui::panel_of(version), "txt", "새로운 버전이 출시되었습니다.\n업데이트 후 이용해 주세요.", 60);
    engine::GameObject& inspect = ui::window(obj, "win_inspect_server", 600, 560);
    ui::text(ui::panel_of(inspect), "txt_title", "서버 점검 중", 210, 540, 60, 34);
    engine::GameObject& inspect_msg = ui::text(ui::panel_of(inspect), "txt_inspect_msg", "", 60, 540, 220);
    engine::GameObject& inspect_time = ui::text(ui::panel_of(inspect), "txt_inspect_time", "", -90, 540, 60);
    engine::GameObject& fail = ui::window(obj, "win_login_fail");
    engine::GameObject& fail_txt =
        ui::text(ui::panel_of(fail), "txt_login_fail", std::string(kSignInFailText), 60);
    engine::GameObject& black = ui::window(obj, "win_black", 640, 520);
    engine::GameObject& black_txt = ui::text(ui::panel_of(black), "txt_black", "", 60, 580, 300, 26);
    engine::GameObject& inet = ui::window(obj, "win_alert_inet_Message", 560, 360);
    engine::GameObject& inet_txt =
        ui::text(ui::panel_of(inet), "txt_alert_inet_Message", std::string(kInetText), 40);
    engine::GameObject& reaccess = ui::window(obj, "win_reaccess", 560, 360, ui::Back::popup);
    ui::text(ui::panel_of(reaccess), "txt", "인터넷 연결 후 다시 접속해 주세요.", 40);

    gps_login& g = obj.add_component<gps_login>();
    g.win_login = &login;
    g.win_version_load = &version_load;
    g.win_server = &server;
    g.loadGuage = &gauge;
    g.win_version = &version;
    g.win_inspect_server = &inspect;
    g.txt_inspect_msg = &inspect_msg;
    g.txt_inspect_time = &inspect_time;
    g.win_login_fail = &fail;
    g.txt_login_fail = &fail_txt;
    g.win_black = &black;
    g.txt_black = &black_txt;
    g.win_alert_inet_Message = &inet;
    g.txt_alert_inet_Message = &inet_txt;
    g.win_reaccess = &reaccess;

    ui::button(ui::panel_of(version), "bt_market", "업데이트", -125, -160, [&g] { g.moveMarket(); });
    ui::button(ui::panel_of(version), "bt_exit", "종료", 125, -160, [&g] { g.exitGame(); });
    ui::button(ui::panel_of(inspect), "bt_cafe", "공식 카페", -125, -200, [&g] { g.moveCafe(); });
    ui::button(ui::panel_of(inspect), "bt_exit", "종료", 125, -200, [&g] { g.exitGame(); });
    ui::button(ui::panel_of(fail), "bt_retry", "재시도", -125, -160, [&g] { g.retrey_login(); });
    ui::button(ui::panel_of(fail), "bt_exit", "종료", 125, -160, [&g] { g.exitGame(); });
    ui::button(ui::panel_of(black), "bt_exit", "종료", 0, -190, [&g] { g.exitGame(); });
    ui::button(ui::panel_of(inet), "bt_close", "확인", 0, -120, [&g] { g.closeMessage_inet(); });
    // Once the network is back the player closes it and tries again.
    ui::button(ui::panel_of(reaccess), "bt_close", "확인", -125, -120, [&g] { show(g.win_reaccess, false); });
    ui::button(ui::panel_of(reaccess), "bt_exit", "종료", 125, -120, [&g] { g.exitGame(); });
    return g;
}

void gps_login::awake() {
    // Replaces the member's initial value with the configured one, which apply_version later
    // compares with the server's.
    versionCode = game::settings::version_code();
    // Points into the shared tables; nothing is copied or owned here.
    exl_grade = &data::tables().Entity_exl_grade_mark;
}

bool gps_login::development() const {
    return engine::app().device().platform() == engine::PlatformKind::development;
}

// On a player's device this ends with the sign-in under way, and the road goes on in
// OnUserLoginSucceeded. The development platform has no such event, so it starts the version check
// itself.
void gps_login::start() {
    store::set(keys::lowpower, 0);
    store::save();
    show(win_login, true);
    gid = "empty";
    if (!development()) {
        auto& signin = engine::app().signin();
        if (!signin.is_initialised()) signin.initialise();
    }
    if (auto* sound = Sound::Instance()) {
        if (store::get(keys::bgm_on) == 1)
            sound->BGSoundSpeedOn();
        else
            sound->BGSoundSpeedOff();
        sound->playBgmTitle();
    }
    nowVersion = false;
    store::set(keys::versionCode, versionCode);
    store::save();
    if (development()) {
        // No platform sign-in here: a fixed test account, and the version check at once.
        store::set(keys::gid, "pc_test");
        store::set(keys::nickname, game::settings::test_nickname());
        store::save();
        show(win_login, false);
        chkVersion();
    }
}

void gps_login::on_enable() {
    auto& signin = engine::app().signin();
    // Old handlers are removed first, so enabling twice does not leave two and run the callbacks
    // twice. An id of 0 means nothing is registered.
    if (on_signed_in_) signin.remove_handler(on_signed_in_);
    if (on_failed_) signin.remove_handler(on_failed_);
    // The callbacks capture this, so they must be gone before the component is; on_disable and
    // on_destroy see to that.
    on_signed_in_ = signin.on_signed_in([this] { OnUserLoginSucceeded(); });
    on_failed_ = signin.on_sign_in_failed([this] { OnUserLoginFailed(); });
}

void gps_login::on_disable() {
    // During shutdown the application may already be gone, and there is no sign-in left to ask.
    if (!engine::has_app()) return;
    auto& signin = engine::app().signin();
    if (on_signed_in_) signin.remove_handler(on_signed_in_);
    if (on_failed_) signin.remove_handler(on_failed_);
    // Cleared ids make a second call harmless, as when on_destroy follows on_disable.
    on_signed_in_ = on_failed_ = 0;
}

void gps_login::on_destroy() { on_disable(); }

void gps_login::OnUserLoginSucceeded() {
    // One road per start: a second signed-in event while the check or the login runs, or after
    // they are done, would hand out a second login code and leave us with the older one.
    if (road_ != Road::signing_in && road_ != Road::failed) return;
    road_ = Road::signing_in;
    // A failure window left from an earlier attempt would otherwise stay over the new one.
    show(win_login_fail, false);
    if (chkInternet() == 1) {
        show(win_version_load, true);
        chkVersion();
    } else {
        // The road stays at signing_in, and closeMessage_inet starts the version check once the
        // network is back.
        waiting_ = Waiting::version;
    }
}

void gps_login::OnUserLoginFailed() {
    // The player is told whenever the platform reports it, whatever the road is doing.
    set_text(txt_login_fail, kSignInFailText);
    // road_ is left alone, so the retry button signs in again only if the road was at signing_in
    // or failed; during a later step it just closes this window.
    show(win_login_fail, true);
}

// The road moves on before the routine starts, so a signed-in event arriving meanwhile is turned
// away. Clearing waiting_ keeps a later close of the no-internet window from starting the check a
// second time.
void gps_login::chkVersion() {
    road_ = Road::checking_version;
    waiting_ = Waiting::none;
    start_routine("chkVersion", version_routine());
}

void gps_login::loadUserData() {
    road_ = Road::loading_account;
    waiting_ = Waiting::none;
    start_routine("loadUserData", login_routine());
}

void gps_login::loadMyRank() {
    road_ = Road::loading_rank;
    start_routine("loadMyRank", rank_routine());
}

engine::Routine gps_login::version_routine() {
    show(win_login, false);
    auto r = co_await call(&Communicator::fn_version, {}, CallOptions::title(reply_sep::comma));
    // A request that was not sent has no reply to apply, so this is tested before the reply is
    // read.
    if (r.failure() == CallFailure::not_built) {
        fail_road("version check not sent");
        co_return;
    }
    apply_version(*r);
}

// Reads a comma-separated reply: field 0 is the latest version code, 1 the maintenance flag, 2 the
// maintenance message and 3 its time. Maintenance is tested first and so wins over an update
// notice.
void gps_login::apply_version(const Reply& r) {
    show(win_version_load, false);
    auto maintenance = r.int_at(1);
    if (!maintenance) return fail_road("version reply without a maintenance flag");
    if (*maintenance != 0) {
        if (!r.has(4)) return fail_road("maintenance reply without its message and time");
        // The message marks its line breaks with <br>, which the text widget needs as newlines.
        set_text(txt_inspect_msg, replace_all(r.field(2), "<br>", "\n"));
        set_text(txt_inspect_time, r.field(3));
        show(win_inspect_server, true);
        // A stopped road accepts neither a new signed-in event nor a retry; the player can exit or
        // follow the window's link.
        road_ = Road::stopped;
        return;
    }
    auto latest = r.int_at(0);
    if (!latest) return fail_road("version reply without a version code");
    // Only an older build is held back: with 315 here, a reply of 316 opens the update window,
    // while 315 or 314 lets the player through.
    if (versionCode < *latest) {
        show(win_version, true);
        nowVersion = false;
        road_ = Road::stopped;
        return;
    }
    nowVersion = true;
    // The network may have dropped since the version call, so it is checked again. Offline, the
    // road stays at checking_version until closeMessage_inet resumes the login.
    if (chkInternet() == 1)
        loadUserData();
    else
        waiting_ = Waiting::login;
}

void gps_login::set_gauge(int step) {
    set_text(loadGuage, "(" + std::to_string(step) + "/" + std::to_string(maxGauge) + ")");
}

engine::Routine gps_login::login_routine() {
    show(win_server, true);
    set_gauge(0);
    std::string id = development() ? std::string("pc_test") : engine::app().signin().local_player_id();
    // An empty id must not reach the store, where it would replace the stored account id.
    if (id.empty()) {
        fail_road("no signed-in player");
        co_return;
    }
    gid = id;
    store::set(keys::gid, id);
    store::save();
    // The ruby text and the Key are the ones stored now, before the restore.
    auto r = co_await call(&Communicator::fn_login, {}, CallOptions::title());
    if (r.failure() == CallFailure::not_built) {
        fail_road("login not sent");
        co_return;
    }
    // The raw text is passed on, because apply_login compares it whole with "0" before treating it
    // as a record.
    apply_login(r.text());
}

// Puts the server's reason in brackets and adds the configured support address on a line of its
// own.
std::string gps_login::ban_text(std::string_view reason) {
    return "비정상적 이용으로 접속이 차단되었습니다.(" + std::string(reason) +
           ")\n\n문의 : " + game::settings::support_email();
}

// Tells three replies apart: a ban, which ends the road; "0", an account the server has no data
// for; and a full record, which is restored into the store. The last two both go on to the rank.
void gps_login::apply_login(const std::string& text) {
    Reply r(text);
    if (r.is_black()) {
        set_text(txt_black, ban_text(r.field(1)));
        show(win_server, false);
        show(win_black, true);
        // The ban is kept in the store; the two other outcomes write 0 again, so a lifted ban
        // clears at the next login.
        store::set(keys::black, 1);
        store::save();
        road_ = Road::stopped;
        return;
    }
    auto* nick = make_nickname::Instance();
    if (text == "0") {
        // The server holds nothing for this account: the defaults stand.
        store::set(keys::black, 0);
        store::save();
    } else {
        std::string error;
        // The whole record is parsed into a map before the first write, so a bad field leaves the
        // store untouched instead of half restored.
        auto values = parse_login_record(text, &error);
        if (!values) return fail_road(error);
        store::set(keys::black, 0);
        // The layout is built from the key tables, so every value has its key's type.
        for (const auto& [key, value] : *values) store::put(store::prefs(), key, value);
        store::save();
        // The gauge goes from 0 straight to its maximum, as the record arrives in one reply.
        set_gauge(maxGauge);
        if (nick) {
            // Read from the store after the restore, so it reflects the account's name and not
            // what the device held before.
            nick->hasNickname = !store::get(keys::nickname).empty();
            // Opened by the terms before the account arrived: the account has its name already.
            if (nick->hasNickname) show(nick->win_make_nickname, false);
        }
        // Has to follow the restore, so that the stage starts from the account's values.
        if (auto* chk = stage_chk::Instance()) chk->setStage_start();
    }
    // The naming window opens only for a player without a name who has agreed to the terms
    // (game_term is 1). This covers new accounts as well as records with an empty name.
    if (nick && !nick->hasNickname && store::get(keys::nickname).empty() && store::get(keys::game_term) == 1)
        nick->open_window();
    loadMyRank();
}

engine::Routine gps_login::rank_routine() {
    auto r = co_await call(&Communicator::fn_my_rank, {}, CallOptions::title(reply_sep::comma_tag));
    if (r.failure() == CallFailure::not_built) {
        fail_road("own rank not asked");
        co_return;
    }
    apply_rank(*r);
}

// Uses three of the reply's fields: 0 is the rank, 2 the stage counter and 5 the number of ranked
// players. All three must be numbers before anything is stored.
void gps_login::apply_rank(const Reply& r) {
    auto total = r.int_at(5);
    auto stage = r.int_at(2);
    auto rank = r.int_at(0);
    if (!total || !stage || !rank) return fail_road("own-rank reply is not six fields with numbers");
    int grade = getGrade(*stage, *rank, *total);
    store::set(keys::rank, *rank);
    store::set(keys::mark, grade);
    store::save();
    // Set after the rank and grade are saved, so whoever waits for this flag finds them in the
    // store.
    serverLoad = true;
    show(win_server, false);
    road_ = Road::ready;
}

// Can be reached from any server step, so it hides both progress notes without asking which one is
// up. The text is set each time because OnUserLoginFailed writes its own message into the same
// window.
void gps_login::fail_road(const std::string& why) {
    engine::log("title: " + why);
    show(win_version_load, false);
    show(win_server, false);
    set_text(txt_login_fail, kFailText);
    show(win_login_fail, true);
    road_ = Road::failed;
}

int gps_login::getGrade(int stage, int rank, int totalUserCnt) const {
    return grade_rule(exl_grade, stage, rank, totalUserCnt);
}

int gps_login::grade_rule(const data::Entity_exl_grade_mark* table, int stage, int rank, int totalUserCnt) {
    return rules::rank_grade(table, stage, rank, totalUserCnt);
}

// Opens the window but does not touch waiting_: a caller that wants its step resumed must set that
// itself.
int gps_login::chkInternet() {
    if (engine::app().device().network_reachable()) return 1;
    set_text(txt_alert_inet_Message, kInetText);
    show(win_alert_inet_Message, true);
    return 0;
}

void gps_login::start_sign_in() {
    if (development()) {
        chkVersion();
        return;
    }
    auto& signin = engine::app().signin();
    // The first attempt initialises the platform sign-in; later ones authenticate again. Either
    // way the result comes back through the handlers set in on_enable.
    if (!signin.is_initialised())
        signin.initialise();
    else
        signin.authenticate();
}

void gps_login::retrey_login() {
    // Offline, the failure window stays open, so the retry button is still there once the
    // no-internet window is closed.
    if (chkInternet() != 1) return;
    show(win_login_fail, false);
    // A real retry: the sign-in again, and from its event the whole road.
    if (road_ == Road::failed) road_ = Road::signing_in;
    // On any other road a step is running or the road has ended, and a new sign-in would start a
    // second one beside it.
    if (road_ == Road::signing_in) start_sign_in();
}

void gps_login::closeMessage_inet() {
    auto* com = Communicator::Instance();
    // Communicator's own check is preferred; without that component the device is asked directly.
    bool online = com ? com->chkInternet() == 1 : engine::app().device().network_reachable();
    if (!online) {
        // The no-internet window stays open underneath, so after closing this one the player can
        // confirm again.
        show(win_reaccess, true);
        return;
    }
    show(win_alert_inet_Message, false);
    // The step that the offline check held back goes on now.
    Waiting w = std::exchange(waiting_, Waiting::none);
    // waiting_ was emptied by the exchange, so pressing the button twice cannot start the step
    // twice. With nothing held back, closing the window is all that happens.
    if (w == Waiting::version) {
        show(win_version_load, true);
        chkVersion();
    } else if (w == Waiting::login) {
        loadUserData();
    }
}

void gps_login::exitGame() { quit(); }

void gps_login::moveCafe() {
    engine::app().device().open_url(game::settings::community_link());
}

void gps_login::moveMarket() {
    engine::app().device().open_url(game::settings::store_link());
}

}  // namespace game
