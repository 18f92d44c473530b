#include "game/core/saveData.hpp"

#include <algorithm>
#include <array>
#include <charconv>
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

// The decimal text of `v` added to `out`.
void append_int(std::string& out, std::int64_t v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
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

// The upload's lists, built from the store's values of their keys. The component's own copy
// follows the keys as a watched group: no lookup per key, nothing built again while none of them
// was written since the last upload, and of the rest only the lists whose values moved.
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
                built_from_.clear();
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
            built_from_.clear();
        }
        build(values);
    }

private:
    // Each text is written over in place, so its room stays from one upload to the next.
    void build(std::span<const std::int32_t> values) {
        const bool all = built_from_.size() != values.size();
        std::size_t at = 0;
        // Whether the next n values differ from the ones the texts were built from.
        auto moved = [&](std::size_t n) {
            return all || !std::equal(values.begin() + at, values.begin() + at + n, built_from_.begin() + at);
        };
        // The next n values joined by `sep`, added to `out`.
        auto put = [&](std::string& out, int n, std::string_view sep) {
            for (int i = 0; i < n; ++i) {
                if (i) out += sep;
                append_int(out, values[at++]);
            }
        };
        auto list = [&](int text, int n, std::string_view sep) {
            if (!moved(n)) {
                at += n;
                return;
            }
            texts_[text].clear();
            put(texts_[text], n, sep);
        };
        for (int k = 0; k < kinds; ++k) list(k, kKinds[k].grades, ", ");
        list(equip, kinds, ", ");
        int owned = 0;
        for (const Kind& k : kKinds) owned += k.grades;
        if (moved(owned)) {
            texts_[has].clear();
            for (int k = 0; k < kinds; ++k) {
                if (k) texts_[has] += '.';
                put(texts_[has], kKinds[k].grades, ", ");
            }
        } else {
            at += owned;
        }
        list(enhence, 7, ",");
        list(enhence2, 2, ",");
        list(collection, 90, ",");
        list(achievement, 8, ",");
        list(order, 10, ",");
        list(order4, 5, ",");
        built_from_.assign(values.begin(), values.end());
    }

    const engine::Prefs* store_ = nullptr;
    std::size_t group_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<std::int32_t> built_from_;  // the values the texts hold
    std::array<std::string, count> texts_;
};

saveData::saveData() : lists_(std::make_unique<ListTexts>()) {}
saveData::~saveData() = default;

void saveData::user_state(std::vector<Arg>& out, int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                          std::int64_t str_r2) {
    // The component's lists, kept between its uploads; a fresh set for a caller without one.
    ListTexts fresh;
    saveData* self = Instance();
    ListTexts& lists = self ? *self->lists_ : fresh;
    lists.refresh(store::prefs(), self != nullptr);
    using L = ListTexts;

    // Each key and value is written over the one in its place, keeping its room.
    std::size_t n = 0;
    auto put = [&](std::string_view key, std::string_view value, bool raw) {
        if (n == out.size()) out.emplace_back();
        Arg& a = out[n++];
        a.key.assign(key);
        a.value.assign(value);
        a.unescaped = raw;
    };
    auto list = [&](std::string_view key, int which) { put(key, lists[which], true); };
    // Texts as they are stored, numbers as the store reads them.
    auto text = [&](std::string_view key, const keys::Key<engine::BigInt>& k) { put(key, store::text(k), false); };
    auto number = [&](std::string_view key, std::int64_t v) {
        put(key, {}, false);
        append_int(out[n - 1].value, v);
    };

    list("item_helmet", 0);
    list("item_jjokki", 1);
    list("item_gun", 2);
    list("item_hand", 3);
    list("item_foot", 4);
    list("item_knife", 5);
    list("item_small_gun", 6);
    list("item_equip", L::equip);
    list("item_has", L::has);
    list("item_enhence", L::enhence);
    text("gold", keys::gold);
    number("step", store::get(keys::step));
    list("item_collection", L::collection);
    number("ruby_achievement", ruby_achievement);
    list("achievement", L::achievement);
    number("version", store::get(keys::versionCode));
    number("guide", store::get(keys::guide));
    number("guide_amount", store::get(keys::guide_amount));
    number("guide_ruby", guide_ruby);
    number("kills", store::get(keys::kills));
    number("black", store::get(keys::black));
    number("black_code", store::get(keys::blackCode));
    list("item_order", L::order);
    // The totals go under their own spellings.
    for (const auto& key : {keys::total_kills, keys::total_boss_kills, keys::total_dunclear,
                            keys::total_worldclear, keys::total_kills_mis_now, keys::total_boss_kills_mis_now,
                            keys::total_dunclear_mis_now, keys::total_worldclear_mis_now})
        text(key.name(), key);
    list("item_enhence2", L::enhence2);
    number("strR1", str_r1);
    number("strR2", str_r2);
    list("item_order4", L::order4);
    out.resize(n);
}

std::vector<Arg> saveData::user_state(int guide_ruby, int ruby_achievement, std::int64_t str_r1,
                                      std::int64_t str_r2) {
    std::vector<Arg> a;
    user_state(a, guide_ruby, ruby_achievement, str_r1, str_r2);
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
    user_state(args_.list, guide_ruby, ruby_achievement, r1, r2);
    store::checkpoint();
    const CallResult reply = co_await call(&Communicator::fn_item_update, args_,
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
