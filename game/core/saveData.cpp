#include "game/core/saveData.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "game/core/game_settings.hpp"
#include "engine/base/text.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/loading_server.hpp"
#include "common/protocol/reply.hpp"
#include "game/core/server_call.hpp"
#include "game/core/server_inspect.hpp"
#include "game/core/store.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::replace_all;

constexpr double kUploadTimeout = 3.0;
constexpr double kRetryDelay = 1.0;

// The kinds as the upload lists them, with their grade counts.
struct Kind {
    keys::Kind kind;
    int grades;
};
constexpr Kind kKinds[] = {{keys::Kind::helmet, 30},   {keys::Kind::jjokki, 30}, {keys::Kind::gun, 40},
                           {keys::Kind::hand, 30},     {keys::Kind::foot, 30},   {keys::Kind::knife, 30},
                           {keys::Kind::small_gun, 30}};

// The stored integers of key_of(n) for n in [from, to], joined by `sep`.
template <class KeyOf>
std::string int_list(int from, int to, std::string_view sep, const KeyOf& key_of) {
    std::string out;
    for (int n = from; n <= to; ++n) {
        if (n != from) out += sep;
        out += std::to_string(store::get(key_of(n)));
    }
    return out;
}

using ui::show;

void hide_loading() {
    if (auto* l = loading_server::Instance()) l->hidenLoading();
}

}  // namespace

saveData& saveData::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "saveData");

    // A small spinner in the top corner while a failed upload waits for its retry.
    engine::GameObject& inter = ui::image(obj, "loadInterChk", "loading", -20, -20, 64, 64);
    inter.rect.anchor_min = inter.rect.anchor_max = {1.0f, 1.0f};
    inter.rect.pivot = {1.0f, 1.0f};
    inter.set_active(false);

    engine::GameObject& err = ui::window(obj, "win_internetErr", 560, 360, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(err);
    ui::text(panel, "txt_internetErr", std::string(Communicator::kInetMessage), 40, 500, 200, 26);
    ui::button(
        panel, "bt_close", "확인", 0, -120, [&err] { err.set_active(false); }, 200, 72);

    saveData& s = obj.add_component<saveData>();
    s.loadInterChk = &inter;
    s.win_internetErr = &err;
    return s;
}

void saveData::awake() {
    saveTimeTrem = static_cast<float>(game::settings::upload_cooldown());
    autoSaveTimeTrem = static_cast<float>(game::settings::upload_period());
}

void saveData::start() {
    currentCoolTime = 0;
    currentAutoCoolTime = 0;
    compose = false;
    save = true;  // the first requested upload goes out at once
    start_routine("Auto_CoolTimeCounter", Auto_CoolTimeCounter());
}

saveData::Asked saveData::save_item() {
    // No server link in this scene: nothing can be sent, so nothing is taken from the flags.
    auto* com = Communicator::Instance();
    if (!com || com->chkInternet() == 0) return Asked::offline;
    if (!compose || !save) return Asked::held;
    compose = false;
    save = false;
    currentAutoCoolTime = 0;
    start_routine("CoolTimeCounter", CoolTimeCounter());
    start_routine("SaveUserData_item", SaveUserData_item());
    if (queued_) queued_overlay_ = true;
    if (auto* l = loading_server::Instance()) l->showLoading();
    engine::log("saved");
    return Asked::started;
}

void saveData::reTry() {
    engine::log("reTey()");
    start_routine("SaveUserData_item", SaveUserData_item());
}

std::string saveData::getMD5(std::string_view value) { return Communicator::getMD5(value); }

engine::Routine saveData::CoolTimeCounter() {
    for (;;) {
        if (currentCoolTime > saveTimeTrem) {
            currentCoolTime = 0;
            save = true;
            co_return;
        }
        co_await engine::wait(0.1);
        currentCoolTime += 0.1f;
    }
}

engine::Routine saveData::Auto_CoolTimeCounter() {
    currentAutoCoolTime = 0;
    for (;;) {
        if (currentAutoCoolTime > autoSaveTimeTrem) {
            start_routine("SaveUserData_item", SaveUserData_item());
            currentAutoCoolTime = 0;
        }
        currentAutoCoolTime += 1;
        co_await engine::wait(1.0);
    }
}

std::vector<Arg> saveData::user_state(int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                                      std::int64_t str_r2) {
    auto counts = [](const Kind& k) {
        return int_list(1, k.grades, ", ", [&k](int g) { return keys::cnt(k.kind, g); });
    };
    std::string equip;
    std::string has;
    for (const Kind& k : kKinds) {
        if (!equip.empty()) equip += ", ";
        equip += std::to_string(store::get(keys::equipped(k.kind)));
        if (!has.empty()) has += ".";
        has += int_list(1, k.grades, ", ", [&k](int g) { return keys::has(k.kind, g); });
    }
    // Texts as they are stored, numbers as the store reads them.
    auto text = [](const keys::Key<engine::BigInt>& key) { return store::text(key); };
    auto number = [](const keys::Key<std::int32_t>& key) { return store::get(key); };

    std::vector<Arg> a;
    a.reserve(37);
    a.push_back(Arg::raw("item_helmet", counts(kKinds[0])));
    a.push_back(Arg::raw("item_jjokki", counts(kKinds[1])));
    a.push_back(Arg::raw("item_gun", counts(kKinds[2])));
    a.push_back(Arg::raw("item_hand", counts(kKinds[3])));
    a.push_back(Arg::raw("item_foot", counts(kKinds[4])));
    a.push_back(Arg::raw("item_knife", counts(kKinds[5])));
    a.push_back(Arg::raw("item_small_gun", counts(kKinds[6])));
    a.push_back(Arg::raw("item_equip", equip));
    a.push_back(Arg::raw("item_has", has));
    a.push_back(Arg::raw("item_enhence", int_list(1, 7, ",", keys::enhence_lv)));
    a.emplace_back("gold", text(keys::gold));
    a.emplace_back("step", number(keys::step));
    a.push_back(Arg::raw("item_collection", int_list(1, 90, ",", keys::collect)));
    a.emplace_back("ruby_achievement", ruby_achievement);
    a.push_back(Arg::raw("achievement", int_list(1, 8, ",", keys::mission)));
    a.emplace_back("version", number(keys::versionCode));
    a.emplace_back("guide", number(keys::guide));
    a.emplace_back("guide_amount", number(keys::guide_amount));
    a.emplace_back("guide_ruby", guide_ruby);
    a.emplace_back("kills", number(keys::kills));
    a.emplace_back("black", number(keys::black));
    a.emplace_back("black_code", number(keys::blackCode));
    a.push_back(Arg::raw("item_order", int_list(1, 10, ",", keys::order_num)));
    // The totals go under their own spellings.
    for (const auto& key : {keys::total_kills, keys::total_boss_kills, keys::total_dunclear,
                            keys::total_worldclear, keys::total_kills_mis_now, keys::total_boss_kills_mis_now,
                            keys::total_dunclear_mis_now, keys::total_worldclear_mis_now})
        a.emplace_back(key.name(), text(key));
    a.push_back(Arg::raw("item_enhence2", int_list(8, 9, ",", keys::enhence_lv)));
    a.emplace_back("strR1", str_r1);
    a.emplace_back("strR2", str_r2);
    a.push_back(Arg::raw("item_order4", int_list(16, 20, ",", keys::order_num)));
    return a;
}

engine::Routine saveData::SaveUserData_item() {
    // One upload on the wire at a time: this one is built from the store once the reply of the
    // one in flight is in.
    if (in_flight_) {
        queued_ = true;
        co_return;
    }
    if (!Communicator::Instance()) {
        engine::log("upload: no server link in this scene");
        co_return;
    }
    in_flight_ = true;

    auto& random = engine::app().random;
    r1 = random.range_int(0, 2000000000);
    r2 = random.range_int(0, 2000000000);
    const Signature signature{r1, r2};
    saveed = false;
    // A second pair travels as strR1 and strR2; it takes no part in the Key.
    r1 = random.range_int(10000000, 1500000000);
    r2 = random.range_int(10000000, 1500000000);

    // The rubies to report go with this upload; they come back to their owners if it fails, so a
    // newer report made meanwhile is never mistaken for this one.
    const int guide_ruby = guide_quest::Instance() ? std::exchange(guide_quest::Instance()->guideRuby, 0) : 0;
    const int ruby_achievement = ruby_rwd::Instance() ? std::exchange(ruby_rwd::Instance()->rwdRuby, 0) : 0;
    Args args;
    args.list = user_state(guide_ruby, ruby_achievement, r1, r2);
    store::checkpoint();
    const CallResult reply = co_await call(&Communicator::fn_item_update, std::move(args),
                                           {.overlay = Overlay::none,
                                            .check = false,
                                            .dup = Dup::silent,
                                            .timeout = kUploadTimeout,
                                            .signature = signature});
    in_flight_ = false;
    handle_reply(reply, guide_ruby, ruby_achievement);
}

void saveData::schedule_retry() {
    // One retry chain at most: a failure while a retry already waits adds none (it builds from
    // the current state anyway).
    if (is_invoking("reTry")) return;
    invoke("reTry", kRetryDelay, [this] { reTry(); });
}

void saveData::give_back(int guide_ruby, int ruby_achievement) {
    auto add = [](int& owner, int amount) {
        owner = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{owner} + amount,
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    };
    if (auto* g = guide_quest::Instance()) add(g->guideRuby, guide_ruby);
    if (auto* r = ruby_rwd::Instance()) add(r->rwdRuby, ruby_achievement);
}

void saveData::next_upload(bool ended) {
    const bool next = std::exchange(queued_, false) && !ended;
    // A requested upload that waited keeps the overlay it showed until its own reply.
    const bool keep_overlay = std::exchange(queued_overlay_, false) && next;
    if (!keep_overlay) hide_loading();
    if (next) start_routine("SaveUserData_item", SaveUserData_item());
}

void saveData::handle_reply(const CallResult& reply, int guide_ruby, int ruby_achievement) {
    saveed = true;
    const std::string& text = reply.text();
    // Only "ok" (or the empty reply) confirms what was sent; otherwise the rubies wait for the
    // next upload.
    if (!reply || (text != "ok" && !text.empty())) give_back(guide_ruby, ruby_achievement);
    if (reply.failure() == CallFailure::not_built) {
        // The builder has logged why; sending again would fail the same way.
        next_upload(true);
        return;
    }
    engine::log(text);

    if (text == kReplyDbFailure) {
        if (auto* t = alert_toast::Instance()) t->alarm_msg("데이터 저장에 실패하였습니다.");
        next_upload(false);
        return;
    }
    if (reply.failure() == CallFailure::no_reply) {
        show(loadInterChk, true);
        // A newer upload waiting for this one goes now and serves as the retry.
        if (!queued_) schedule_retry();
        next_upload(false);
        return;
    }

    show(loadInterChk, false);
    show(win_internetErr, false);
    // This reply carries a state newer than any failed attempt's: a waiting retry has nothing left to do.
    cancel_invoke("reTry");

    bool ended = false;
    if (reply.failure() == CallFailure::dup) {
        ended = true;
    } else if (reply->is_black()) {
        engine::app().scenes.load("blackScene");
        ended = true;
    } else if (text != "ok" && !text.empty()) {
        const Reply fields(text, reply_sep::comma);
        engine::log(fields[0]);
        // A maintenance notice needs its message and time; anything short of that is not one.
        if (fields.int_at(0) == 1 && fields.has(3)) {
            const std::string message = replace_all(fields[1], "<br>", "\n");
            const std::string& time = fields[2];
            if (auto* inspect = server_inspect::Instance()) inspect->showInspectMsg(message, time);
            store::set(keys::server_ins_msg, message);
            store::set(keys::server_ins_txt, time);
            store::save();
        }
    }
    next_upload(ended);
}

}  // namespace game
