/*
 * Runs two pages of ruby missions: level missions, whose target moves up with each claim, and
 * counter missions, paid once for each full goal in a running count. A press enters getMisRwd or
 * getMisRwd2, which check the network and start a claim routine. The claim first takes the
 * progress out of the store and saves, then request sends the stored state to the server and adds
 * the rubies only on "ok". If no reply comes, request runs the undo the claim handed it. Kills and
 * clears also redraw the second page while the mission window shows.
 */
#include "game/meta/ruby_rwd.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/data/cell.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/tween.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kNothing = "받을 수 있는 보상이 없습니다.";
constexpr const char* kFailed = "통신에 실패하였습니다.";
constexpr double kRedrawDelay = 0.03;
constexpr double kFlashTime = 0.15;

// The target column of each level mission.
double data::row::exl_rwd_ruby::* const kColumn[ruby_rwd::kLevelMissions] = {
    &data::row::exl_rwd_ruby::atk,      &data::row::exl_rwd_ruby::cri,      &data::row::exl_rwd_ruby::pass,
    &data::row::exl_rwd_ruby::head,     &data::row::exl_rwd_ruby::cri_pro,  &data::row::exl_rwd_ruby::pass_pro,
    &data::row::exl_rwd_ruby::head_pro, &data::row::exl_rwd_ruby::super,    &data::row::exl_rwd_ruby::super_pro};

// The counter's value; a broken text reads as nothing, so it can be neither shown as progress nor
// claimed.
std::optional<engine::BigInt> counter_value(const keys::Key<engine::BigInt>& key) {
    // An absent text is not a broken one: it counts as 0, and only a text that fails to parse
    // gives no value.
    if (store::text(key).empty()) return engine::BigInt(0);
    return store::parsed(key);
}

// Both ends are included: number_list(8, 9) with levels 12 and 3 gives "12,3".
std::string number_list(int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) {
        if (!out.empty()) out += ",";
        out += std::to_string(store::get(keys::enhence_lv(n)));
    }
    return out;
}

std::string mission_list(int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) {
        if (!out.empty()) out += ",";
        out += std::to_string(store::get(keys::mission(n)));
    }
    return out;
}

// A mission row: the frame, name, shown reward, gauge with its text, the claim button and the
// flash over the whole row.
struct RowParts {
    GameObject *name = nullptr, *reward = nullptr, *gauge = nullptr, *gauge_text = nullptr, *button = nullptr,
               *flash = nullptr;
};

// Without named the reward label stays null, because the counter rows carry their rubies in the
// name.
RowParts make_row(GameObject& row, const std::string& sprite, std::function<void()> claim, bool named) {
    row.add_image("box_row");
    RowParts p;
    if (named) {
        p.name = &ui::label(row, "txt_name", -120, 24, 380, 36, 26);
        ui::image(row, "img_ruby", "ruby", 130, 24, 30, 30);
        p.reward = &ui::label(row, "txt_rwd", 190, 24, 90, 36, 24);
    } else {
        p.name = &ui::label(row, "txt_name", -120, 24, 380, 36, 26);
    }
    p.gauge = &ui::bar(row, "gauge", "slider_bg", -70, -22, 440, 26, 0);
    p.gauge_text = &ui::label(row, "txt_gauge", -70, -22, 440, 26, 20, engine::Text::Align::Center);
    p.button = &ui::button(row, "bt_get", "받기", 255, 0, std::move(claim), 110, 70, sprite);
    // The press and the release check the network too, and do nothing else.
    auto& ph = p.button->add_pointer_handler();
    ph.on_down = ph.on_up = [](engine::Vec2) {
        if (auto* com = Communicator::Instance()) com->chkInternet();
    };
    // Added last, so that it lies over the row's other parts. It stays inactive until levelUp
    // shows it.
    p.flash = &ui::image(row, "img_effect", "white", 0, 0, 640, 92);
    p.flash->set_active(false);
    return p;
}

}  // namespace

// Each entry holds the key, the goal, the rubies for one full goal and the text put after the
// count. The goal stands there twice, as a number and inside the text, so both have to change
// together.
const std::array<ruby_rwd::Counter, ruby_rwd::kCounterMissions>& ruby_rwd::counters() {
    static const std::array<Counter, kCounterMissions> c = {{
        {keys::total_kills_mis_now, 150, 5, "마리 / 150 마리"},
        {keys::total_boss_kills_mis_now, 30, 5, "마리 / 30 마리"},
        {keys::total_dunclear_mis_now, 1, 50, "회 / 1 회"},
        {keys::total_worldclear_mis_now, 3, 100, "회 / 3 회"},
    }};
    return c;
}

// Rows count from 0 and the keys from 1: row 0 reads enhence_lv(1).
keys::Key<std::int32_t> ruby_rwd::level_key(int row) { return keys::enhence_lv(row + 1); }

// Gives no value for a row out of range or a step the table does not have. Callers take the latter
// as a mission claimed to its end.
std::optional<int> ruby_rwd::target(const data::exl_rwd_ruby& table, int row, int step) {
    if (row < 0 || row >= kLevelMissions) return std::nullopt;
    const auto* r = table.find(0, step);
    if (!r) return std::nullopt;
    return data::to_int(r->*kColumn[row]);
}

// Counts the steps a level has reached, given the target of the next one and targets that lie
// kLevelsPerStep apart. A level just at the target gives 1, one short of the following target
// still gives 1, and kLevelsPerStep above gives 2.
int ruby_rwd::steps_at(int level, int target) {
    if (target > level) return 0;
    // The sum is made in 64 bits, so a level near the top of int cannot overflow it.
    return static_cast<int>((std::int64_t{level} + kLevelsPerStep - target) / kLevelsPerStep);
}

ruby_rwd::ruby_rwd(const data::exl_rwd_ruby* table) : exl_rwd_ruby(table) {
    if (!is_instance()) return;
    // Each stage kill moves tab 2 while the window shows; so do the modes' clears.
    auto redraw = [this] {
        // Kills come often, so the page is redrawn only while the window can be seen.
        auto* m = Game_mission::Instance();
        if (m && ui::shown(m->win_mission)) setMissionInit2();
    };
    on_kill_ = events().on<Kill>([redraw](const Kill&) { redraw(); });
    on_dungeon_ = events().on<DungeonCleared>([redraw](const DungeonCleared&) { redraw(); });
    on_worldboss_ = events().on<WorldBossCleared>([redraw](const WorldBossCleared&) { redraw(); });
}

// The rows hang under the two pages while the component hangs under parent. Their handlers hold it
// by reference, so it has to live as long as the pages do.
ruby_rwd& ruby_rwd::create(GameObject& parent, GameObject& page1, GameObject& page2) {
    ruby_rwd& r = parent.add_child("ruby_rwd").add_component<ruby_rwd>();
    ui::List& list1 = ui::List::create(page1, "list_mission", 0, 0, 640, 880, 92, 6);
    for (int i = 0; i < kLevelMissions; ++i) {
        const auto u = static_cast<std::size_t>(i);
        RowParts p = make_row(list1.add_row("mission_" + std::to_string(i)), r.spr_getRuby[0],
                              [&r, i] { r.getMisRwd(i); }, true);
        r.str_rwd_name[u] = p.name;
        r.str_rwd_cnt[u] = p.reward;
        r.str_rwd_gauge[u] = p.gauge;
        r.str_rwd_gauge_text[u] = p.gauge_text;
        r.bt_getRuby[u] = p.button;
        r.img_rwd_getEffect[u] = p.flash;
    }
    static const char* kNames[kCounterMissions] = {"몬스터 처치", "보스 처치", "던전 클리어", "현상 수배 클리어"};
    ui::List& list2 = ui::List::create(page2, "list_mission2", 0, 0, 640, 880, 92, 6);
    for (int i = 0; i < kCounterMissions; ++i) {
        const auto u = static_cast<std::size_t>(i);
        RowParts p = make_row(list2.add_row("mission2_" + std::to_string(i)), r.spr_getRuby[0],
                              [&r, i] { r.getMisRwd2(i); }, false);
        // The counter rows get their final name here, as it is made from constants; the level rows
        // wait for start, which reads the table.
        ui::set_text(p.name, std::string(kNames[i]) + "  (루비 " + std::to_string(counters()[u].rubies) + "개)");
        r.str_rwd_gauge2[u] = p.gauge;
        r.str_rwd_gauge_text2[u] = p.gauge_text;
        r.bt_getRuby2[u] = p.button;
        r.img_rwd_getEffect2[u] = p.flash;
    }
    return r;
}

void ruby_rwd::start() {
    for (int i = 0; i < kLevelMissions; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Row i describes mission i here, by its name and shown reward. The target columns are
        // read differently: target looks their row up by step.
        const auto& row = exl_rwd_ruby->row(i);
        ui::set_text(str_rwd_name[u], row.mission_name);
        ui::set_text(str_rwd_cnt[u], std::to_string(data::to_int(row.mission_rwd)) + "개");
    }
    rwdRuby = 0;
    if (auto* m = Game_mission::Instance()) m->refresh();
}

void ruby_rwd::setMissionInit() {
    for (int i = 0; i < kLevelMissions; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int level = store::get(level_key(i));
        // The mission key counts the steps already claimed, so it leads straight to the next
        // target.
        auto t = target(*exl_rwd_ruby, i, store::get(keys::mission(i + 1)));
        if (!t) {
            // Past the table's last row the mission is done for good.
            ui::set_text(str_rwd_gauge_text[u], "Lv." + std::to_string(level) + " / 완료");
            ui::set_bar(str_rwd_gauge[u], 1);
            ui::set_sprite(bt_getRuby[u], spr_getRuby[0]);
            continue;
        }
        ui::set_text(str_rwd_gauge_text[u], "Lv." + std::to_string(level) + " / Lv." + std::to_string(*t));
        const bool ready = *t <= level;
        // The bar covers one step: it is empty a full kLevelsPerStep below the target and half
        // full at half of that. The difference is taken in 64 bits so that it cannot overflow.
        ui::set_bar(str_rwd_gauge[u],
                    ready ? 1.0f : static_cast<float>(kLevelsPerStep - (std::int64_t{*t} - level)) / kLevelsPerStep);
        // The sprite only marks the row. The button can be pressed either way, and claim_level
        // checks the level again.
        ui::set_sprite(bt_getRuby[u], spr_getRuby[ready ? 1 : 0]);
    }
}

void ruby_rwd::setMissionInit2() {
    for (int r = 0; r < kCounterMissions; ++r) {
        const auto u = static_cast<std::size_t>(r);
        const Counter& c = counters()[u];
        auto v = counter_value(c.key);
        // A count never written reads 0; a broken one shows as it stands.
        ui::set_text(str_rwd_gauge_text2[u], (v ? v->str() : store::text(c.key)) + c.unit);
        const bool ready = v && *v >= engine::BigInt(c.goal);
        // Between 0 and the goal the bar shows the share: 45 kills of 150 fill 0.3. The conversion
        // to 64 bits fits there, as the value is below the goal. A broken or negative count leaves
        // the bar empty.
        float fill = 0;
        if (ready)
            fill = 1;
        else if (v && *v > engine::BigInt(0))
            fill = static_cast<float>(v->to_int64()) / static_cast<float>(c.goal);
        ui::set_bar(str_rwd_gauge2[u], fill);
        ui::set_sprite(bt_getRuby2[u], spr_getRuby[ready ? 1 : 0]);
    }
}

void ruby_rwd::getMisRwd(int idx) {
    // A missing Communicator counts as no connection: nothing is claimed, and the stored progress
    // stays untouched.
    if (auto* com = Communicator::Instance(); !com || com->chkInternet() != 1) return;
    if (auto* sd = saveData::Instance()) sd->compose = true;
    start_routine(claim_level(idx));
}

void ruby_rwd::getMisRwd2(int idx) {
    if (auto* com = Communicator::Instance(); !com || com->chkInternet() != 1) return;
    if (auto* sd = saveData::Instance()) sd->compose = true;
    start_routine(claim_counter(idx));
}

// Claims all reached steps at once: with 4 steps claimed and 3 more reached, the key goes to 7 and
// the request asks for 3 * kRubiesPerStep. An index out of range only leads to the redraw.
engine::Routine ruby_rwd::claim_level(int idx) {
    if (idx >= 0 && idx < kLevelMissions) {
        const auto key = keys::mission(idx + 1);
        const int level = store::get(level_key(idx));
        const int step = store::get(key);
        auto t = target(*exl_rwd_ruby, idx, step);
        const int steps = t ? steps_at(level, *t) : 0;
        if (steps > 0) {
            // Stored and saved before the request goes out, so a second press during the wait
            // starts from the new step and cannot claim the same ones again.
            store::set(key, step + steps);
            store::save();
            start_routine(request(1, idx, steps * kRubiesPerStep, [key, steps] {
                // Subtracts from the value of that moment instead of writing the old one back, so
                // steps claimed in the meantime stay counted.
                store::set(key, store::get(key) - steps);
                store::save();
            }));
        } else {
            flash(1, idx, 1);
            battle::toast(&alert_toast::alarm_msg, kNothing);
        }
    }
    // The request runs as a routine of its own and is not waited for. This redraw shows the
    // progress as already taken, whether or not the reply is there.
    co_await engine::wait(kRedrawDelay);
    setMissionInit();
}

// Pays each full goal and keeps the rest: 320 kills with a goal of 150 are 2 completions, so 20
// stay in the counter, 300 are noted for the undo and 2 * 5 = 10 rubies are asked for.
engine::Routine ruby_rwd::claim_counter(int idx) {
    if (idx >= 0 && idx < kCounterMissions) {
        const Counter& c = counters()[static_cast<std::size_t>(idx)];
        auto v = counter_value(c.key);
        // A count past 32 bits is not something play reaches; it is left alone rather than paid.
        auto count = v && v->fits_int64() ? std::optional<std::int64_t>(v->to_int64()) : std::nullopt;
        if (count && *count >= c.goal && *count <= std::numeric_limits<std::int32_t>::max()) {
            const std::int64_t completions = *count / c.goal;
            // As with the levels, the counter is lowered before the request, so a second press
            // finds only the rest.
            store::set(c.key, engine::BigInt(*count % c.goal));
            store::save();
            const auto key = c.key;
            const std::int64_t taken = completions * c.goal;
            start_routine(request(2, idx, static_cast<int>(completions * c.rubies), [key, taken] {
                // Adds the taken amount to the present count, so kills made during the request are
                // kept: 20 left, 4 new and 300 returned give 324. A count that no longer parses is
                // left as it is.
                if (auto now = store::parsed(key)) store::set(key, *now + engine::BigInt(taken));
                store::save();
            }));
        } else {
            flash(2, idx, 1);
            battle::toast(&alert_toast::alarm_msg, kNothing);
        }
    }
    co_await engine::wait(kRedrawDelay);
    setMissionInit2();
}

// Expects the claim to have changed the store already: the lists and counters sent are those after
// the claim, and rubies says what it is worth. The undo is called at most once, and only when no
// reply came.
engine::Routine ruby_rwd::request(int tab, int idx, int rubies, std::function<void()> undo) {
    auto& random = engine::app().random;
    const Signature signature{random.range_int(0, 2000000000), random.range_int(0, 2000000000)};
    auto text = [](const keys::Key<engine::BigInt>& k) { return store::text(k); };
    // The arguments are gathered before the co_await, so they all describe the same moment.
    Args args;
    // Levels and mission steps travel in two fields each: the levels as 1 to 7 and 8 to 9, the
    // mission steps as 1 to 7 and 8 to 17.
    args.list = {
        Arg::raw("item_enhence", number_list(1, 7)),
        Arg("gold", text(keys::gold)),
        Arg("step", store::get(keys::step)),
        Arg("ruby_achievement", rubies),
        Arg::raw("achievement", mission_list(1, 7)),
        Arg::raw("achievement2", mission_list(8, 17)),
        Arg("kills", store::get(keys::kills)),
        Arg("black", store::get(keys::black)),
        Arg("black_code", store::get(keys::blackCode)),
        Arg("idx", idx),
        Arg("mis_tab", tab),
        Arg("total_kills", text(keys::total_kills)),
        Arg("total_boss_kills", text(keys::total_boss_kills)),
        Arg("total_dunclear", text(keys::total_dunclear)),
        Arg("total_worldclear", text(keys::total_worldclear)),
        Arg("total_kills_mis_now", text(keys::total_kills_mis_now)),
        Arg("total_boss_kills_mis_now", text(keys::total_boss_kills_mis_now)),
        Arg("total_dunclear_mis_now", text(keys::total_dunclear_mis_now)),
        Arg("total_worldclear_mis_now", text(keys::total_worldclear_mis_now)),
        Arg::raw("item_enhence2", number_list(8, 9)),
        Arg("strR1", random.range_int(10000000, 1500000000)),
        Arg("strR2", random.range_int(10000000, 1500000000)),
    };
    // The press already checked the connection in getMisRwd or getMisRwd2, before any progress was
    // taken.
    auto r = co_await call(&Communicator::fn_getMission, std::move(args), {.check = false, .signature = signature});
    engine::log("mission: reply " + r.text());
    if (r.failure() == CallFailure::no_reply) {
        // No answer at all: the claim never reached the server, so the progress comes back.
        undo();
        battle::toast(&alert_toast::alarm_msg, kFailed);
        // The claim's own redraw may have shown the progress as taken, so the page is drawn again
        // from the restored values.
        if (tab == 1)
            setMissionInit();
        else
            setMissionInit2();
        co_return;
    }
    // An answer other than "ok" pays nothing and leaves the progress taken; the undo is for a
    // missing reply alone.
    if (!r || !r->first_is("ok")) co_return;
    // Rubies are added only here, after the server's "ok", so the undo never has to take any back.
    if (auto* g = goodsManager::Instance()) g->calcRuby(engine::BigInt(rubies));
    flash(tab, idx, 0);
    battle::toast(&alert_toast::alarm_msg, "루비" + std::to_string(rubies) + "개 획득!");
    // Step 5 of the guide asks for a mission reward. The amount is raised before the event because
    // chk_guide compares the stored value.
    if (store::get(keys::guide) == 5) {
        store::add(keys::guide_amount, 1);
        events().emit(GuideProgress{5});
        store::save();
    }
}

// Status 0 is the flash of a paid claim and 1 that of a refused one; other values do nothing.
void ruby_rwd::flash(int tab, int row, int status) {
    if (status != 0 && status != 1) return;
    start_routine(levelUp(tab, row, status));
}

// Tab and row pick the image. If they match none, the sound still plays and the routine just
// waits.
engine::Routine ruby_rwd::levelUp(int tab, int row, int status) {
    GameObject* img = nullptr;
    if (tab == 1 && row >= 0 && row < kLevelMissions) img = img_rwd_getEffect[static_cast<std::size_t>(row)];
    if (tab == 2 && row >= 0 && row < kCounterMissions) img = img_rwd_getEffect2[static_cast<std::size_t>(row)];
    battle::sound(status == 1 ? &Sound::PlayButtonArt2 : &Sound::PlayButton1);
    // The row may be gone after the wait, so the last step goes through a handle and not the raw
    // pointer.
    engine::ObjectHandle h(img);
    if (img) {
        ui::set_image_color(img, status == 1 ? engine::Color::rgba8(191, 34, 35, 128)
                                             : engine::Color::rgba8(237, 238, 109, 128));
        ui::show(img, true);
        // Fades from the alpha of 128 set above to 80. The wait below lasts as long as the fade,
        // so the image is hidden when it ends.
        battle::tweens().to(*img, engine::TweenProp::ImageAlpha, 80.0f / 255.0f, kFlashTime);
    }
    co_await engine::wait(kFlashTime);
    ui::show(h, false);
}

}  // namespace game
