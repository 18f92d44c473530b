#include "game/core/saveData.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The upload's lists: some 600 integers of the store, in the order the lists take them.
struct ListKeys {
    std::vector<std::string> names;
    ListKeys() {
        auto add = [this](int from, int to, const auto& key_of) {
            for (int n = from; n <= to; ++n) names.emplace_back(key_of(n).name());
        };
        for (const Kind& k : kKinds) add(1, k.grades, [&k](int g) { return keys::cnt(k.kind, g); });
        for (const Kind& k : kKinds) names.emplace_back(keys::equipped(k.kind).name());
        for (const Kind& k : kKinds) add(1, k.grades, [&k](int g) { return keys::has(k.kind, g); });
        add(1, 9, keys::enhence_lv);
        add(1, 90, keys::collect);
        add(1, 8, keys::mission);
        add(1, 10, keys::order_num);
        add(16, 20, keys::order_num);
    }
};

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

// The upload's lists, built from the store's values of their keys. The component's own copy
// follows the keys as a watched group: no lookup per key, and nothing built again while none of
// them was written since the last upload.
class saveData::ListTexts {
public:
    enum List { kinds = 7, equip = kinds, has, enhence, collection, achievement, order, enhence2, order4, count };

    const std::string& operator[](int list) const { return texts_[static_cast<std::size_t>(list)]; }

    void refresh(engine::Prefs& prefs, bool watched) {
        static const ListKeys keys;
        static const std::vector<std::string_view> views(keys.names.begin(), keys.names.end());
        std::span<const std::int32_t> values;
        std::vector<std::int32_t> read;
        if (watched) {
            if (store_ != &prefs || group_ >= prefs.watch_count()) {
                group_ = prefs.watch(views);
                store_ = nullptr;
            }
            const std::uint64_t revision = prefs.watch_revision(group_);
            if (store_ == &prefs && revision == revision_) return;
            store_ = &prefs;
            revision_ = revision;
            values = prefs.watched_ints(group_);
        }
        if (values.size() != views.size()) {  // not watched, or past the store's limit of groups
            read.reserve(views.size());
            for (std::string_view name : views) read.push_back(prefs.get_int(name));
            values = read;
        }
        build(values);
    }

private:
    void build(std::span<const std::int32_t> values) {
        std::size_t at = 0;
        // The next n values joined by `sep`.
        auto take = [&](int n, std::string_view sep) {
            std::string out;
            for (int i = 0; i < n; ++i) {
                if (i) out += sep;
                out += std::to_string(values[at++]);
            }
            return out;
        };
        for (int k = 0; k < kinds; ++k) texts_[k] = take(kKinds[k].grades, ", ");
        texts_[equip] = take(kinds, ", ");
        texts_[has].clear();
        for (int k = 0; k < kinds; ++k) texts_[has] += (k ? "." : "") + take(kKinds[k].grades, ", ");
        texts_[enhence] = take(7, ",");
        texts_[enhence2] = take(2, ",");
        texts_[collection] = take(90, ",");
        texts_[achievement] = take(8, ",");
        texts_[order] = take(10, ",");
        texts_[order4] = take(5, ",");
    }

    const engine::Prefs* store_ = nullptr;
    std::size_t group_ = 0;
    std::uint64_t revision_ = 0;
    std::array<std::string, count> texts_;
};

saveData::saveData() : lists_(std::make_unique<ListTexts>()) {}
saveData::~saveData() = default;

std::vector<Arg> saveData::user_state(int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                                      std::int64_t str_r2) {
    // The component's lists, kept between its uploads; a fresh set for a caller without one.
    ListTexts fresh;
    saveData* self = Instance();
    ListTexts& lists = self ? *self->lists_ : fresh;
    lists.refresh(store::prefs(), self != nullptr);
    using L = ListTexts;
    // Texts as they are stored, numbers as the store reads them.
    auto text = [](const keys::Key<engine::BigInt>& key) { return store::text(key); };
    auto number = [](const keys::Key<std::int32_t>& key) { return store::get(key); };

    std::vector<Arg> a;
    a.reserve(37);
    a.push_back(Arg::raw("item_helmet", lists[0]));
    a.push_back(Arg::raw("item_jjokki", lists[1]));
    a.push_back(Arg::raw("item_gun", lists[2]));
    a.push_back(Arg::raw("item_hand", lists[3]));
    a.push_back(Arg::raw("item_foot", lists[4]));
    a.push_back(Arg::raw("item_knife", lists[5]));
    a.push_back(Arg::raw("item_small_gun", lists[6]));
    a.push_back(Arg::raw("item_equip", lists[L::equip]));
    a.push_back(Arg::raw("item_has", lists[L::has]));
    a.push_back(Arg::raw("item_enhence", lists[L::enhence]));
    a.emplace_back("gold", text(keys::gold));
    a.emplace_back("step", number(keys::step));
    a.push_back(Arg::raw("item_collection", lists[L::collection]));
    a.emplace_back("ruby_achievement", ruby_achievement);
    a.push_back(Arg::raw("achievement", lists[L::achievement]));
    a.emplace_back("version", number(keys::versionCode));
    a.emplace_back("guide", number(keys::guide));
    a.emplace_back("guide_amount", number(keys::guide_amount));
    a.emplace_back("guide_ruby", guide_ruby);
    a.emplace_back("kills", number(keys::kills));
    a.emplace_back("black", number(keys::black));
    a.emplace_back("black_code", number(keys::blackCode));
    a.push_back(Arg::raw("item_order", lists[L::order]));
    // The totals go under their own spellings.
    for (const auto& key : {keys::total_kills, keys::total_boss_kills, keys::total_dunclear,
                            keys::total_worldclear, keys::total_kills_mis_now, keys::total_boss_kills_mis_now,
                            keys::total_dunclear_mis_now, keys::total_worldclear_mis_now})
        a.emplace_back(key.name(), text(key));
    a.push_back(Arg::raw("item_enhence2", lists[L::enhence2]));
    a.emplace_back("strR1", str_r1);
    a.emplace_back("strR2", str_r2);
    a.push_back(Arg::raw("item_order4", lists[L::order4]));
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
