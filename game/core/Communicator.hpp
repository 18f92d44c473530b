#pragma once
// Where the server is and how to talk to it: the base address and folder, the endpoint fields
// (one script name each), the per-scene number, the reachability check and the request builder.
//
// A feature's routine sends its request through call() (game/core/server_call.hpp), which runs
// the check, the overlay, the builder and "dup" of this component in their order:
//
//   auto r = co_await call(&Communicator::fn_chkDunKey, {{"now_sub", sub}, {"now_tab", tab}});
//   if (!r) co_return;
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "common/protocol/reply.hpp"
#include "common/protocol/request.hpp"

namespace game {

class Communicator : public engine::Component, public engine::Single<Communicator> {
public:
    // The no-internet alert's text.
    static constexpr std::string_view kInetMessage =
        "인터넷 연결을 확인하세요.\n\n인터넷을 연결하지 않을 경우 데이터가 저장되지 않습니다.";

    std::string urlName;  // the server's HTTP address, ending in "/"
    std::string urlFolder;

    // The endpoint table: each field holds its script name once the scene has started.
    std::string fn_garchar, fn_notice, fn_login, fn_item_update, fn_nickname_chk, fn_ruby_controler,
        fn_inapp_item, fn_use_mile, fn_version, fn_rank, fn_ist_chat, fn_ist_chat_refresh, fn_chat_ctrol,
        fn_att_chk, fn_att_chk2, fn_my_rank, fn_post, fn_getPost, fn_useCoupon, fn_chkDunKey, fn_chkDunResult,
        fn_world_rank, fn_chkWorldCnt, fn_setWorldrst, fn_rullet_result, fn_feild_drop, fn_pvp_rank,
        fn_rullet_time_chk, fn_reullet_ad, fn_buy_dunticket, fn_chk_package_date, fn_buy_period_package,
        fn_dungeon_free_pass, fn_chk_ability, fn_buy_gar_item, fn_chk_enhence_stone, fn_chk_jr_item,
        fn_jr_make_item, fn_chkWorld_getCnt, fn_getMission, fn_errorLog, fn_chkTopstage, fn_result_top,
        fn_off_line_rwd, fn_chk_week_dungeon, fn_start_week_dungeon, fn_result_week_dungeon, fn_send_police,
        fn_chk_level, fn_zelk_level_up, fn_chk_pvp_ticket, fn_chk_pvp_result, fn_chk_nick_buy,
        fn_nickname_chg, fn_jr_enhence, fn_jrpoint_make;

    engine::GameObject* win_alert_inet_Message = nullptr;  // own small alert, for the low-power screen

    int keyNum1 = 0;
    int keyNum2 = 0;
    int keyNum = 0;

    // Makes the component's object under `parent` with its no-internet window (hidden).
    static Communicator& create(engine::GameObject& parent);

    void awake() override;
    void start() override;

    // Draws the per-scene number and fills the address, the folder and the endpoint table.
    void setInit();

    // 1 when the network is reachable; otherwise the refusal sound and the no-internet alert
    // (own window while the low-power screen is up), then 0.
    int chkInternet();
    void low_showMessage_inet();
    // Close button of the own window: closes only once the network is back.
    void low_closeMessage_inet();

    // MD5 text of the UTF-8 bytes: 32 lower-case hex digits. Every Key uses this one.
    static std::string getMD5(std::string_view text);

    // The request address of `script` (an endpoint field's value) with the caller's own keys;
    // the head comes from the store. Empty text (and a log line naming the fault) when the
    // request cannot be built; sent anyway, it ends as a failed request.
    std::string request_url(std::string_view script, const Args& args = {},
                            const std::optional<Signature>& signature = std::nullopt);
    // Any number of keys (the upload's 37).
    std::string request_url(std::string_view script, std::span<const Arg> args,
                            const std::optional<Signature>& signature = std::nullopt);
    // Same, with the reason when it fails.
    BuiltRequest build(std::string_view script, std::span<const Arg> args,
                       const std::optional<Signature>& signature = std::nullopt);
    // The head as the store holds it now.
    RequestHead head(bool with_device_id = false) const;

    // A reply of exactly "dup" from any script: the account is in use on another device. Plays
    // the refusal sound (unless told not to), loads "dupScene" and returns true; the caller then
    // ends its routine and applies nothing. False for any other reply. Called where a reply
    // resumed the routine, the scene goes when that event ends, after the caller's return.
    static bool handle_dup(std::string_view reply, bool refusal_sound = true);

    // The endpoint field of that name ("fn_garchar"), or null.
    const std::string* endpoint_field(std::string_view field) const;

private:
    void fill_table();
    bool inited_ = false;  // the number is drawn
};

}  // namespace game
