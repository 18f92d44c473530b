/*
 * Runs the game from the title to the battle with no one at the controls. After each frame
 * road_driver looks at the objects under "Canvas", tells what changed and, when playing, presses
 * the same buttons a person would; its state leaves `running` once, for the main scene or for an
 * end with an exit code. play_battle then runs the headless battle and feeds its progress to a
 * battle_report and, on request, to an autoplayer. The autoplayer acts through the game's own
 * singletons and the store, and keeps just its counters and a note of whether the items need
 * another look.
 */
#include "game/scenes/driver.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/device.hpp"
#include "engine/http.hpp"
#include "engine/headless.hpp"
#include "game/battle/battle_report.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/store.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/initData.hpp"
#include "game/core/make_nickname.hpp"

namespace game {

namespace {

// Every key the item look reads: copies and owned flags of each grade, the equipped grade.
const std::vector<std::string_view>& item_key_names() {
    // Owns the texts that `views` points into, so it must be built first and never changed. A kind
    // with three grades gives seven names: a copy count and an owned flag for each grade, plus the
    // equipped grade.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int kind = 1; kind <= items::kKindCount; ++kind) {
            const auto k = items::equipment_kind(kind);
            if (!k) continue;
            for (int g = 1; g <= items::top_grade(kind); ++g) {
                n.emplace_back(keys::cnt(*k, g).name());
                n.emplace_back(keys::has(*k, g).name());
            }
            n.emplace_back(keys::equipped(*k).name());
        }
        return n;
    }();
    static const std::vector<std::string_view> views(names.begin(), names.end());
    return views;
}

// One line for a text that may hold line breaks.
std::string one_line(std::string text) {
    // One character replaces another, so the length stays the same and the search can go on from
    // the same place. "a\n\nb" becomes a, two spaces, b.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " ");
    return text;
}

}  // namespace

road_driver::road_driver(engine::Engine& eng, road_play play, Say say)
    : eng_(eng), opt_(std::move(play)), say_(std::move(say)) {}

// Does nothing once the state has left `running`, so an outcome is told once and the exit code
// stays as it was set.
void road_driver::poll() {
    if (state_ != State::running) return;
    if (eng_.scenes.active_name() == "MainScene") {
        say_("entered MainScene at " + battle_report::status());
        state_ = State::in_main_scene;
        return;
    }
    if (eng_.scenes.active_name() != "StartScene") {
        say_("the road ended in \"" + eng_.scenes.active_name() + "\"");
        return end(1);
    }
    auto* login = gps_login::Instance();
    // The login object may not exist yet in the first frames; the next poll tries again.
    if (!login) return;
    watch_road(*login);
    // watch_road may just have ended the road; the second test keeps the player from pressing
    // buttons after a refusal.
    if (state_ == State::running) watch_player(*login);
}

// A true result does not mean the main scene was reached: a refusal, a quit request and `stop`
// give true as well. Callers have to check state() too.
bool road_driver::run(double real_seconds, const std::function<bool()>& stop) {
    return engine::run_frames_until(
        eng_, [&] { return state_ != State::running || eng_.quit_requested || (stop && stop()); },
        real_seconds, [this] { poll(); });
}

// A path is relative to "Canvas". An object that is not found counts as not shown, so a window can
// be asked about before it exists.
bool road_driver::shown(const std::string& path) const {
    auto* o = eng_.scenes.find("Canvas/" + path);
    return o && o->visible();
}

// An object that is missing or carries no text reads as an empty string.
std::string road_driver::text(const std::string& path) const {
    auto* o = eng_.scenes.find("Canvas/" + path);
    return o && o->text() ? o->text()->text : std::string();
}

bool road_driver::press(const std::string& path) { return eng_.input.press("Canvas/" + path); }

// True the first time `key` is seen in this run.
bool road_driver::once(const std::string& key) {
    // Asking uses the key up, so callers put once() last in a condition. Placed before the other
    // tests, it would spend the key on a frame where they fail and the line would never be told.
    if (seen_.count(key)) return false;
    seen_.insert(key);
    return true;
}

void road_driver::end(int code) {
    state_ = State::ended;
    exit_code_ = code;
}

// Tells the steps passed so far, then looks for the windows that end the road. The first such
// window found decides the message, and each of them ends with code 1.
void road_driver::watch_road(gps_login& login) {
    using Road = gps_login::Road;
    if (once("signin")) say_("signing in");
    // The steps in their order; a step that passed between two frames is still told.
    auto past = [&](Road step) { return login.road() >= step && login.road() <= Road::ready; };
    // This relies on the order of the Road values, and a value beyond `ready` counts for no step.
    // If the road jumps to loading_rank between two polls, the version, account and rank lines are
    // all told in this one poll, in order.
    if (past(Road::checking_version) && once("version")) {
        say_("signed in; checking the version (this build: " + std::to_string(login.versionCode) + ")");
    }
    if (past(Road::loading_account) && once("account")) {
        say_("version is current; loading the account of " + login.gid);
    }
    if (past(Road::loading_rank) && once("rank")) {
        std::string gauge = text("gps_login/win_server/loadGuage");
        // Compares the gauge exactly as the screen writes it, so a change to that text's format or
        // total has to be made here too.
        if (gauge == "(0/61)")
            say_("the server holds no data for this account; asking the rank");
        else
            say_("account restored " + gauge + ", nickname \"" + eng_.prefs.get_text("nickname") +
                 "\"; asking the rank");
    }
    if (login.serverLoad && once("ready")) {
        say_("rank " + std::to_string(eng_.prefs.get_int("rank")) + ", grade " +
             std::to_string(eng_.prefs.get_int("mark")));
    }
    if (shown("gps_login/win_version")) {
        say_("update required: the server has a newer version than " + std::to_string(login.versionCode));
        return end(1);
    }
    if (shown("gps_login/win_inspect_server")) {
        say_("server maintenance: " + one_line(text("gps_login/win_inspect_server/panel/txt_inspect_msg")) +
             " (" + text("gps_login/win_inspect_server/panel/txt_inspect_time") + ")");
        return end(1);
    }
    if (shown("gps_login/win_black")) {
        say_("blocked: " + one_line(text("gps_login/win_black/panel/txt_black")));
        return end(1);
    }
    // A separate window with the same name, directly under the canvas and not under gps_login.
    if (shown("win_black")) {
        say_("blocked: " + one_line(text("win_black/panel/txt_black")));
        return end(1);
    }
    // This window and the network alerts below end the road only when the driver plays. When it
    // merely tells, polling goes on and the person can still act on them.
    if (shown("gps_login/win_login_fail") && opt_.play) {
        say_("failed: " + one_line(text("gps_login/win_login_fail/panel/txt_login_fail")));
        return end(1);
    }
    if ((shown("gps_login/win_alert_inet_Message") || shown("make_nickname/win_alert_inet_Message") ||
         shown("alertMessage/win_alert_inet_Message")) &&
        opt_.play) {
        say_("no network: 인터넷 연결을 확인하세요.");
        return end(1);
    }
}

// Answers in the order terms, nickname, start tap. Each answer is given once, so later frames with
// the same window open do not press again; the nickname error is the exception and is looked at on
// each poll.
void road_driver::watch_player(gps_login& login) {
    // The player answers once the account is on the device, as one who reads the terms would.
    using Road = gps_login::Road;
    bool restored = login.road() >= Road::loading_rank && login.road() <= Road::ready;
    // When playing, nothing is pressed until the account is loaded. When only telling, the windows
    // are reported as soon as they show.
    if (opt_.play && !restored) return;
    if (shown("gameTerms/win_term") && once("terms")) {
        if (!opt_.play) {
            say_("the terms are shown");
        } else if (!opt_.accept_terms) {
            say_("first start: the terms need agreeing (--accept-terms)");
            // Code 2 marks a missing option, so a caller can tell it from a refusal, which ends
            // with 1.
            return end(2);
        } else {
            say_("agreeing to the terms");
            press("gameTerms/win_term/panel/bt_check1");
            press("gameTerms/win_term/panel/bt_check2");
            press("gameTerms/win_term/panel/bt_agree");
        }
    }
    if (shown("make_nickname/win_err_nickname")) {
        std::string msg = one_line(text("make_nickname/win_err_nickname/panel/txt_err_nickname"));
        // The window stays open over many frames, so a message is told only when it differs from
        // the last one.
        if (msg != last_message_) say_("nickname: " + msg);
        last_message_ = msg;
        auto* nick = make_nickname::Instance();
        // Still having no nickname means the name was not accepted, and the same one would not be
        // offered again, so the road ends. If there is one by now, the window is just a notice and
        // is closed below.
        if (opt_.play && nick && !nick->hasNickname) return end(1);  // refused or taken
        if (opt_.play) press("make_nickname/win_err_nickname/panel/bt_err_nickname");
    }
    if (shown("make_nickname/win_make_nickname") && once("nickname")) {
        if (!opt_.play) {
            say_("a nickname is asked");
        } else if (opt_.nickname.empty()) {
            say_("first start: a nickname is needed (--nickname <name>)");
            return end(2);
        } else {
            say_("creating the nickname \"" + opt_.nickname + "\"");
            auto* field = eng_.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field");
            // The name has to be in the field before the create button is pressed.
            if (field && field->input_field()) field->input_field()->text = opt_.nickname;
            press("make_nickname/win_make_nickname/panel/bt_make_nickname");
        }
    }
    auto* init = initData::Instance();
    auto* nick = make_nickname::Instance();
    // The start button alone is not enough: the server data, a current version, a nickname and a
    // clear "black" flag are needed as well.
    bool gate_open = login.serverLoad && login.nowVersion && nick && nick->hasNickname &&
                     eng_.prefs.get_int("black") == 0 && shown("gameTerms/startBt");
    if (gate_open && init && !init->isTouch && once("gate")) {
        if (opt_.play) {
            say_("touch to start");
            press("gameTerms/startBt");
        } else {
            say_("ready: touch the title to start");
        }
    }
    // Tested after the tap, so a press that sets isTouch at once is told in the same poll.
    if (init && init->isTouch && once("loading")) say_("loading MainScene");
}

// Wraps the duration in a HeadlessRun and leaves autoplay at its default, off.
double play_battle(engine::Engine& eng, double game_seconds, std::FILE* out, bool terminal) {
    engine::HeadlessRun run;
    run.game_seconds = game_seconds;
    return play_battle(eng, std::move(run), out, terminal);
}

double play_battle(engine::Engine& eng, engine::HeadlessRun run, std::FILE* out, bool terminal, bool autoplay) {
    battle_report report(out, terminal);
    autoplayer player(out);
    // Replaces any progress callback the caller put into `run`. The captured report and player are
    // locals, which is fine because run_headless is called before they go out of scope. The report
    // goes first: it may press the boss button, and the player then sees that fight in the same
    // look.
    run.on_progress = [&report, &player, autoplay](double t) {
        report.on_progress(t);
        if (autoplay) player.on_progress(t);
    };
    engine::Stopwatch wall(eng.clock());
    wall.start();
    double played = engine::run_headless(eng, run);
    report.summary(played, wall.elapsed_seconds());
    if (autoplay) player.summary(played);
    return played;
}

// ---- the simulated player ----

void autoplayer::on_progress(double game_seconds) {
    if (!game_scene1::Instance()) return;  // not in the battle
    const int step = store::get(keys::step);
    // A new step restarts the stall clock and the tries for that step. This comes before the boss
    // test, so a fight first seen together with a new step is counted for the new one.
    if (step != last_step_) {
        last_step_ = step;
        step_since_ = game_seconds;
        tries_at_step_ = 0;
    }
    // battle_report presses the boss button itself; a boss fight starting is one try.
    if (auto* sc = game_scene1::Instance(); sc && sc->isBosstime && !in_boss_) {
        ++boss_tries_;
        ++tries_at_step_;
    }
    // Remembered for the next look, so only a change from no fight to a fight counts. Looks that
    // see no, yes, yes, no, yes make two tries.
    if (auto* sc = game_scene1::Instance()) in_boss_ = sc->isBosstime;
    buy_gold_stats();
    improve_items();
}

void autoplayer::buy_gold_stats() {
    auto* list = bottom_tab_enhence_list::Instance();
    auto* tm = tab_manager::Instance();
    // Buys only while the enhancement tab is already open; it does not switch to it.
    if (!list || !tm || tm->int_nowtab != tab_manager::kEnhence) return;
    // Gold and prices are read afresh for each tap, since the tap before may have changed both.
    for (int tap = 0; tap < kTapsPerLook; ++tap) {
        const engine::BigInt gold = store::get(keys::gold);
        int best = -1;
        const engine::BigInt* best_price = nullptr;
        for (int r = 0; r < bottom_tab_enhence_list::kStats; ++r) {
            if (list->at_top(r) || list->locked(r)) continue;
            const engine::BigInt& p = list->price(r);
            // On equal prices the earlier row wins. With 100 gold and prices 120, 40, 40 and 70,
            // the first is too dear and the second is chosen.
            if (p > gold || (best_price && p >= *best_price)) continue;
            best = r;
            best_price = &p;
        }
        if (best < 0) return;
        const int before = list->level(best);
        // A tap as the button makes it.
        list->PointerDown(best);
        list->payTobuy(best);
        list->PointerUp(best);
        // An unchanged level means the tap was refused; without this return the loop would repeat
        // it up to kTapsPerLook times.
        if (list->level(best) == before) return;
        ++gold_levels_;
    }
}

void autoplayer::improve_items() {
    auto* tc = tab_controler::Instance();
    if (!tc || tc->isGacharing) return;
    auto& prefs = store::prefs();
    // The group number is valid only for the store that issued it. The count test also catches a
    // store at the same address that has too few groups for the number.
    if (items_store_ != &prefs || items_group_ >= prefs.watch_count()) {
        items_group_ = prefs.watch(item_key_names());
        items_store_ = &prefs;
        // The remembered revision belongs to the old group, so it must not be compared with the
        // new one.
        items_calm_ = false;
    }
    const std::uint64_t revision = prefs.watch_revision(items_group_);
    if (items_calm_ && revision == items_calm_revision_) return;
    // A look that tapped anything looks again next time: a tap the game refused (a side mode's
    // screen, say) writes nothing and is tried again as before.
    bool tapped = false;
    for (int kind = 1; kind <= items::kKindCount; ++kind) {
        if (!items::is_equipment(kind)) continue;
        // Five copies make one of the next grade.
        for (int g = 1; g < items::combine_limit(kind); ++g) {
            if (items::copies(kind, g) < items::kCombineCopies) continue;
            // bt_combine and bt_equipment take only a zero-based grade, so the open tab has to be
            // the right kind first. Grade 1 is index 0.
            if (tc->tab != kind) tc->click_tab(kind);
            tc->bt_combine(g - 1);
            ++combines_;
            tapped = true;
        }
        // Combining comes first, so a grade it has just made can be equipped in the same look. If
        // grades 1 and 3 are owned and 1 is equipped, the search from the top stops at 3 and index
        // 2 is tapped. With nothing owned `best` stays 0.
        int best = 0;
        for (int g = items::top_grade(kind); g >= 1; --g)
            if (items::owned(kind, g)) {
                best = g;
                break;
            }
        if (best > items::equipped_grade(kind)) {
            if (tc->tab != kind) tc->click_tab(kind);
            tc->bt_equipment(best - 1);
            // Counted only when the equipped grade really changed, as the game may refuse the tap.
            if (items::equipped_grade(kind) == best) ++equips_;
            tapped = true;
        }
    }
    items_calm_ = !tapped;
    // The revision read before the work, so a write made during this look shows up as a difference
    // next time.
    items_calm_revision_ = revision;
}

void autoplayer::summary(double game_seconds) const {
    auto p = stage_chk::convert(store::get(keys::step));
    std::string levels;
    // Rows count from 0 but the level keys from 1, so row 0 reads enhence_lv(1). The levels are
    // joined as in 12/5/3.
    for (int r = 0; r < bottom_tab_enhence_list::kStats; ++r)
        levels += (r ? "/" : "") + std::to_string(store::get(keys::enhence_lv(r + 1)));
    std::fprintf(out_, "idlefire: autoplay: reached STAGE %d-%d (step %d) | gold stat levels %s (%d bought) | %d items equipped, %d combined | %d boss fights\n",
                 p.stage, p.substage, store::get(keys::step), levels.c_str(), gold_levels_, equips_, combines_,
                 boss_tries_);
    // With the last new step at 1200 s, a run ending at 1850 s has waited 650 s and is called a
    // stall; one ending at 1700 s is not.
    if (game_seconds - step_since_ >= kStall)
        std::fprintf(out_, "idlefire: autoplay: progress stalls at STAGE %d-%d: no step for %.0f s, %d boss fights there\n",
                     p.stage, p.substage, game_seconds - step_since_, tries_at_step_);
    std::fflush(out_);
}

}  // namespace game
