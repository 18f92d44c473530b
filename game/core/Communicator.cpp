/*
 * Turns a script name and the caller's arguments into a request address, and handles what
 * surrounds a request: the reachability check and the "dup" reply. awake() fills the address and
 * the endpoint fields; setInit() draws the number, either in start() or in the first build(),
 * whichever comes first. request_url() goes through build(), which finds the endpoint, takes a
 * fresh head() from the store and passes both to build_request(). Sending the address is left to
 * the caller.
 */
#include "game/core/Communicator.hpp"

#include <utility>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/base/md5.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

using Field = std::string Communicator::*;

// Every endpoint field with its name, so the table fills them by name.
const std::pair<std::string_view, Field> kFields[] = {
    {"fn_garchar", &Communicator::fn_garchar},
    {"fn_notice", &Communicator::fn_notice},
    {"fn_login", &Communicator::fn_login},
    {"fn_item_update", &Communicator::fn_item_update},
    {"fn_nickname_chk", &Communicator::fn_nickname_chk},
    {"fn_ruby_controler", &Communicator::fn_ruby_controler},
    {"fn_inapp_item", &Communicator::fn_inapp_item},
    {"fn_use_mile", &Communicator::fn_use_mile},
    {"fn_version", &Communicator::fn_version},
    {"fn_rank", &Communicator::fn_rank},
    {"fn_ist_chat", &Communicator::fn_ist_chat},
    {"fn_ist_chat_refresh", &Communicator::fn_ist_chat_refresh},
    {"fn_chat_ctrol", &Communicator::fn_chat_ctrol},
    {"fn_att_chk", &Communicator::fn_att_chk},
    {"fn_att_chk2", &Communicator::fn_att_chk2},
    {"fn_my_rank", &Communicator::fn_my_rank},
    {"fn_post", &Communicator::fn_post},
    {"fn_getPost", &Communicator::fn_getPost},
    {"fn_useCoupon", &Communicator::fn_useCoupon},
    {"fn_chkDunKey", &Communicator::fn_chkDunKey},
    {"fn_chkDunResult", &Communicator::fn_chkDunResult},
    {"fn_world_rank", &Communicator::fn_world_rank},
    {"fn_chkWorldCnt", &Communicator::fn_chkWorldCnt},
    {"fn_setWorldrst", &Communicator::fn_setWorldrst},
    {"fn_rullet_result", &Communicator::fn_rullet_result},
    {"fn_feild_drop", &Communicator::fn_feild_drop},
    {"fn_pvp_rank", &Communicator::fn_pvp_rank},
    {"fn_rullet_time_chk", &Communicator::fn_rullet_time_chk},
    {"fn_reullet_ad", &Communicator::fn_reullet_ad},
    {"fn_buy_dunticket", &Communicator::fn_buy_dunticket},
    {"fn_chk_package_date", &Communicator::fn_chk_package_date},
    {"fn_buy_period_package", &Communicator::fn_buy_period_package},
    {"fn_dungeon_free_pass", &Communicator::fn_dungeon_free_pass},
    {"fn_chk_ability", &Communicator::fn_chk_ability},
    {"fn_buy_gar_item", &Communicator::fn_buy_gar_item},
    {"fn_chk_enhence_stone", &Communicator::fn_chk_enhence_stone},
    {"fn_chk_jr_item", &Communicator::fn_chk_jr_item},
    {"fn_jr_make_item", &Communicator::fn_jr_make_item},
    {"fn_chkWorld_getCnt", &Communicator::fn_chkWorld_getCnt},
    {"fn_getMission", &Communicator::fn_getMission},
    {"fn_errorLog", &Communicator::fn_errorLog},
    {"fn_chkTopstage", &Communicator::fn_chkTopstage},
    {"fn_result_top", &Communicator::fn_result_top},
    {"fn_off_line_rwd", &Communicator::fn_off_line_rwd},
    {"fn_chk_week_dungeon", &Communicator::fn_chk_week_dungeon},
    {"fn_start_week_dungeon", &Communicator::fn_start_week_dungeon},
    {"fn_result_week_dungeon", &Communicator::fn_result_week_dungeon},
    {"fn_send_police", &Communicator::fn_send_police},
    {"fn_chk_level", &Communicator::fn_chk_level},
    {"fn_zelk_level_up", &Communicator::fn_zelk_level_up},
    {"fn_chk_pvp_ticket", &Communicator::fn_chk_pvp_ticket},
    {"fn_chk_pvp_result", &Communicator::fn_chk_pvp_result},
    {"fn_chk_nick_buy", &Communicator::fn_chk_nick_buy},
    {"fn_nickname_chg", &Communicator::fn_nickname_chg},
    {"fn_jr_enhence", &Communicator::fn_jr_enhence},
    {"fn_jrpoint_make", &Communicator::fn_jrpoint_make},
};

// Without a Sound instance the refusal is silent; the callers carry on either way.
void play_refusal() {
    if (auto* s = Sound::Instance()) s->PlayButtonArt2();
}

}  // namespace

Communicator& Communicator::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "Communicator");

    // The low-power screen's own no-internet notice: a plain panel, no dim.
    engine::GameObject& win = ui::image(obj, "win_alert_inet_Message", "popup_bg", 0, 0, 560, 360);
    ui::text(win, "txt_alert_inet_Message", std::string(kInetMessage), 40, 500, 200, 26);
    engine::GameObject& close = ui::button(win, "bt_close", "확인", 0, -120, {}, 200, 72);
    win.set_active(false);

    Communicator& c = obj.add_component<Communicator>();
    c.win_alert_inet_Message = &win;
    // The handler holds a reference to the component, which sits on the object this button hangs
    // under.
    close.add_button([&c] { c.low_closeMessage_inet(); });
    return c;
}

// The fields are readable from the moment the scene is built: other components' start() may
// send a request before this one's start() has run.
void Communicator::awake() { fill_table(); }

void Communicator::start() {
    // A request built before the first frame has drawn the number already.
    if (!inited_) setInit();
}

// Draws two candidates and keeps one as keyNum: a third draw of 1 takes keyNum1, any other result
// takes keyNum2. There is no guard in here, so the callers test inited_ first; a second run would
// change the number that later heads carry.
void Communicator::setInit() {
    auto& random = engine::app().random;
    keyNum1 = random.range_int(100, 600);
    keyNum2 = random.range_int(300, 800);
    keyNum = random.range_int(1, 3) == 1 ? keyNum1 : keyNum2;
    fill_table();
    inited_ = true;
}

// Can run repeatedly, as it only assigns: awake() and setInit() both call it. A missing final
// slash is added so that head() can simply join the parts: an address ending in "host" becomes
// "host/", and the request base then ends in "host/zelk/". An empty address stays empty.
void Communicator::fill_table() {
    urlName = game::settings::server_address();
    if (!urlName.empty() && urlName.back() != '/') urlName += '/';
    urlFolder = "zelk/";
    for (const Endpoint& e : endpoints()) {
        // Matching is by field name. A table row whose name is not in kFields is passed over
        // without a message, and a field with no row stays empty.
        for (const auto& [name, field] : kFields)
            if (name == e.field) this->*field = std::string(e.script);
    }
}

// Has visible effects when the network is down, so it is more than a query: each failing call
// plays the sound and shows a notice again. The low-power test comes first and picks this
// component's own window. If there is no alertMessage instance in the other case, only the sound
// is left, and the result is still 0.
int Communicator::chkInternet() {
    if (engine::app().device().network_reachable()) return 1;
    play_refusal();
    if (store::low_power()) {
        low_showMessage_inet();
    } else if (auto* alert = alertMessage::Instance()) {
        alert->showMessage_inet(std::string(kInetMessage));
    }
    return 0;
}

void Communicator::low_showMessage_inet() {
    ui::show(win_alert_inet_Message, true);
}

// Repeats the full check, so pressing close while still offline plays the refusal and raises the
// notice again, and the window stays up.
void Communicator::low_closeMessage_inet() {
    if (chkInternet() == 1) ui::show(win_alert_inet_Message, false);
}

std::string Communicator::getMD5(std::string_view text) { return engine::md5_hex(text); }

// Reads the store anew on each call, so a changed nickname or login code is in the next request.
// keyNum is copied as it stands, and is 0 until setInit() has run; build() sees to that order.
RequestHead Communicator::head(bool with_device_id) const {
    RequestHead h;
    h.base = urlName + urlFolder;
    h.gid = store::get(keys::gid);
    h.ruby = store::text(keys::ruby);
    h.login_code = store::get(keys::login_code);
    h.nickname = store::get(keys::nickname);
    h.usertag = store::get(keys::usertag);
    // The device id is read only on demand; otherwise the field keeps its default.
    if (with_device_id) h.device_id = engine::app().device().unique_id();
    h.keyNum = keyNum;
    return h;
}

// The number must be drawn before head() copies it, hence the check at the top. An unknown script
// returns early with an empty address and the name quoted in the error.
BuiltRequest Communicator::build(std::string_view script, std::span<const Arg> args,
                                 const std::optional<Signature>& signature) {
    if (!inited_) setInit();
    const Endpoint* endpoint = find_endpoint(script);
    if (!endpoint) return BuiltRequest{{}, "no such script: \"" + std::string(script) + "\""};
    bool needs_device = false;
    // Only an endpoint that lists "Key2" among its keys gets the device id in its head.
    for (std::string_view k : endpoint->keys) needs_device = needs_device || k == "Key2";
    return build_request(*endpoint, head(needs_device), args, signature);
}

std::string Communicator::request_url(std::string_view script, std::span<const Arg> args,
                                      const std::optional<Signature>& signature) {
    BuiltRequest r = build(script, args, signature);
    // The fault only: values (login code, nickname) never go to the log.
    if (!r.ok()) engine::log("request not built: " + r.error);
    return std::move(r.url);
}

std::string Communicator::request_url(std::string_view script, const Args& args,
                                      const std::optional<Signature>& signature) {
    return request_url(script, std::span<const Arg>(args.list), signature);
}

// The comparison is exact: a longer reply that merely starts with "dup" returns false and is left
// to the caller. Being static, it works without a Communicator instance.
bool Communicator::handle_dup(std::string_view reply, bool refusal_sound) {
    if (reply != kReplyDup) return false;
    if (refusal_sound) play_refusal();
    engine::log("중복 접속으로 종료됩니다.");
    engine::app().scenes.load("dupScene");
    return true;
}

// The pointer leads into this component, so it must not outlive it. Null means the name is
// unknown; a known field that the table did not fill gives a pointer to an empty text instead.
const std::string* Communicator::endpoint_field(std::string_view field) const {
    for (const auto& [name, member] : kFields)
        if (name == field) return &(this->*member);
    return nullptr;
}

}  // namespace game
