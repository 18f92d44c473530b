/*
 * Carries a request for a rewarded ad through to its reward. showRwdVideo grants at once, plays a
 * ready ad or counts a failed attempt; a watched ad comes back through the completed handler, and
 * these paths meet in grant. There kinds 1 to 3 set a stored flag, while kind 4 starts a server
 * request whose reply drives the tickets, the result window and the cooldown. The kind is read
 * from the store again when the ad completes, so it has to stay there unchanged until then.
 */
#include "game/shop/admob.hpp"

#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/shop/ADcooltime.hpp"
#include "game/shop/ADcooltime_rullet.hpp"
#include "game/shop/game_rullet.hpp"
#include "game/ui/kit.hpp"

namespace game {

admob& admob::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("admob");
    admob& a = obj.add_component<admob>();

    engine::GameObject& result = ui::window(obj, "win_rullet_result", 520, 300, ui::Back::popup);
    engine::GameObject& rp = ui::panel_of(result);
    a.win_rullet_result = &result;
    a.txt_rullet_result = &ui::text(rp, "txt_rullet_result", "", 40, 460, 120, 28);
    ui::button(rp, "bt_ok", "확인", 0, -90, [&a] { a.closeRulletAdwin(); }, 200, 76);

    engine::GameObject& fail = ui::window(obj, "win_ad_redayMsg", 580, 400, ui::Back::popup);
    engine::GameObject& fp = ui::panel_of(fail);
    a.win_ad_redayMsg = &fail;
    a.txt_ad_redayMsg = &ui::text(fp, "txt_ad_redayMsg", "", 40, 540, 240, 26);
    ui::button(fp, "bt_ok", "확인", 0, -140, [&a] { a.closeAdLoadFailwin(); }, 200, 76);

    // The stand-in ad covers the whole screen, as a network's ad does.
    engine::GameObject& ad = ui::window(obj, "win_ad_standin", 640, 900);
    engine::GameObject& ap = ui::panel_of(ad);
    ui::text(ap, "txt_title", "광고", 330, 560, 80, 48);
    ui::text(ap, "txt_body", "보상형 광고 (테스트용 대체 광고)\n끝까지 시청하면 보상이 지급됩니다.", 80, 560, 160, 28);
    a.win_ad_standin = &ad;
    a.txt_ad_standin = &ui::text(ap, "txt_ad_standin", "", -90, 560, 60, 30);
    ui::button(ap, "bt_close", "닫기", 0, -330, [&a] { a.closeStandInAd(); }, 220, 80, "bt_cancel");
    return a;
}

void admob::awake() {
    auto& ads = engine::app().ads();
    // The service belongs to the app and can outlive this component, so it may already be set up
    // or hold a loaded ad; each step is skipped in that case.
    if (!ads.is_initialised()) ads.initialise();
    if (!ads.is_ready()) ads.load();
}

void admob::start() {
    engine::app().ads().grant_consent();
    load_fail_cnt = 0;
}

void admob::on_enable() {
    auto& ads = engine::app().ads();
    completed_ = ads.on_completed([this] { RewardedAdCompletedHandler(); });
    skipped_ = ads.on_skipped([this] { RewardedAdSkippedHandler(); });
}

void admob::on_disable() {
    auto& ads = engine::app().ads();
    // Both handlers capture this, so they are taken back whenever the component goes off;
    // on_enable registers them anew.
    ads.remove_handler(completed_);
    ads.remove_handler(skipped_);
    completed_ = skipped_ = 0;
}

void admob::showRwdVideo() {
    const int kind = store::get(keys::adKind);
    // With item_advertise at 1 or more, kind 4 goes straight to its ticket request without an ad.
    // Kinds 1 to 3 still take the ad path below.
    if (store::get(keys::item_advertise) >= 1 && kind == 4) {
        grant(4);
        return;
    }
    auto& ads = engine::app().ads();
    if (ads.is_ready()) {
        ads.show();
        // Asks for the next ad right away, so that a later press can find one ready. show_stand_in
        // has to come after show, because it draws only while the service reports an ad as
        // showing.
        ads.load();
        load_fail_cnt = 0;
        show_stand_in();
        return;
    }
    ads.load();
    ui::show(win_ad_redayMsg, true);
    // Failures one to four bring the count to 1 to 4 and only show the message. The fifth makes it
    // 5, so the count returns to 0 and the kind is granted.
    ++load_fail_cnt;
    if (load_fail_cnt <= 4) {
        ui::set_text(txt_ad_redayMsg,
                     "광고가 아직 로드되지 않았습니다.\n잠시 후 다시 시도해 주세요.\n<color=#FFDE10>(5회 이상 로드 "
                     "실패시 즉시 버프 적용)</color>\n(실패 횟수: " +
                         std::to_string(load_fail_cnt) + "회)");
        return;
    }
    ui::set_text(txt_ad_redayMsg, "5회 이상 광고 로드에 실패하여\n버프가 자동 적용되었습니다.");
    load_fail_cnt = 0;
    grant(kind);
}

// For kinds 1 to 3 the flag is saved before the buff's component is told, so the grant is kept
// even when no instance exists at that moment. Any other kind except 4 does nothing.
void admob::grant(int kind) {
    switch (kind) {
        case 1:
            store::set(keys::ad1On, 1);
            store::save();
            if (auto* b = ADcooltime_1::Instance()) b->shown();
            break;
        case 2:
            store::set(keys::ad2On, 1);
            store::save();
            if (auto* b = ADcooltime_2::Instance()) b->shown();
            break;
        case 3:
            store::set(keys::ad3On, 1);
            store::save();
            if (auto* b = ADcooltime_3::Instance()) b->shown();
            break;
        case 4:
            if (auto* c = ADcooltime_rullet::Instance()) c->shown();
            // The request shows the loading overlay until its reply.
            start_routine("rullet_ad4_shwon", rullet_ad4_shwon());
            break;
        default:
            break;
    }
}

void admob::RewardedAdCompletedHandler() {
    grant(store::get(keys::adKind));
    auto& ads = engine::app().ads();
    if (!ads.is_ready()) ads.load();
}

void admob::RewardedAdSkippedHandler() {
    auto& ads = engine::app().ads();
    if (!ads.is_ready()) ads.load();
}

void admob::showRulletAdwin(const std::string& msg) {
    ui::show(win_rullet_result, true);
    ui::set_text(txt_rullet_result, msg);
    if (auto* r = game_rullet::Instance()) r->closeAdwin();
}

void admob::closeRulletAdwin() { ui::show(win_rullet_result, false); }

void admob::closeAdLoadFailwin() {
    click_sound();
    ui::show(win_ad_redayMsg, false);
}

engine::Routine admob::rullet_ad4_shwon() {
    // No reachability check of its own: the roulette checked before it asked for the ad.
    auto r = co_await call(&Communicator::fn_reullet_ad, {}, {.check = false});
    engine::log("rullet_ad_result.php: " + r.text());
    // Tickets, message and the 3600 cooldown are touched only after an "ok" followed by a count of
    // zero or more. A failed call, another first field, or a missing or negative count ends the
    // routine here.
    if (!r || !r->first_is("ok")) co_return;
    auto n = r->int_at(1);
    if (!n || *n < 0) co_return;
    if (auto* g = goodsManager::Instance())
        g->calcRulletKey(*n);
    showRulletAdwin("룰렛 티켓 " + std::to_string(*n) + "장을 획득하였습니다.");
    if (auto* rl = game_rullet::Instance()) rl->set_rullet_ticket();
    if (auto* c = ADcooltime_rullet::Instance()) {
        c->coolTime = 3600;
        c->setTime();
    }
}

// ---- the stand-in ad on the screen ----

void admob::show_stand_in() {
    auto* stand_in = engine::app().stand_in_ads();
    if (!stand_in || !stand_in->showing() ||
        stand_in->options().ending != engine::StandInAdsOptions::Ending::person)
        return;
    ui::show(win_ad_standin, true);
    // A countdown left running would write to the same label and report a second ending.
    if (stand_in_) stop_routine(stand_in_);
    stand_in_ = start_routine("stand_in_ad", stand_in_ad());
}

engine::Routine admob::stand_in_ad() {
    for (int left = kStandInSeconds; left > 0; --left) {
        ui::set_text(txt_ad_standin, "보상 지급까지 " + std::to_string(left) + "초");
        co_await engine::wait(1);
    }
    // Cleared before finish, so code that runs as a result of it finds no countdown marked as
    // running.
    stand_in_ = 0;
    ui::show(win_ad_standin, false);
    if (auto* stand_in = engine::app().stand_in_ads()) stand_in->finish(true);
}

void admob::closeStandInAd() {
    click_sound();
    // The countdown must stop before the early ending is reported; otherwise it would run on and
    // report a full viewing as well.
    if (stand_in_) stop_routine(stand_in_);
    stand_in_ = 0;
    ui::show(win_ad_standin, false);
    if (auto* stand_in = engine::app().stand_in_ads()) stand_in->finish(false);
}

}  // namespace game
