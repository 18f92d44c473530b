#pragma once
// Driving the game without a person at it: the title road from the sign-in to "MainScene", and
// the battle headless. The game program uses it for its headless run (and, telling only, beside a
// window); the end-to-end tests drive the same road with it.
//
//   game::road_driver road(eng, {.accept_terms = true, .nickname = "용사01"}, say);
//   if (road.run(120) && road.state() == game::road_driver::State::in_main_scene)
//       game::play_battle(eng, 600, stdout, false);
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "engine/engine.hpp"
#include "engine/headless.hpp"

namespace game {

class gps_login;

// What the driver does for the player on the title road.
struct road_play {
    bool play = true;           // false: tell the steps only (a person plays)
    bool accept_terms = false;  // agree to the terms on a first start
    std::string nickname;       // the nickname to create on a first start
};

// Follows the title road and tells each step as it happens through `say`, one line each. Playing,
// it answers the terms and the nickname from `road_play` and makes the tap once the gate is open.
class road_driver {
public:
    enum class State { running, in_main_scene, ended };
    using Say = std::function<void(const std::string&)>;

    road_driver(engine::Engine& eng, road_play play, Say say);

    State state() const { return state_; }
    // Why the road ended: 1 a refusal of the game or the server, 2 an answer the player owes.
    int exit_code() const { return exit_code_; }

    // Looks at the road after a frame.
    void poll();
    // Frames against real time, polling after each, until the road has ended, quit was asked for
    // or `stop` holds. False when `real_seconds` of real time passed first.
    bool run(double real_seconds, const std::function<bool()>& stop = {});

private:
    bool shown(const std::string& path) const;
    std::string text(const std::string& path) const;
    bool press(const std::string& path);
    bool once(const std::string& key);
    void end(int code);
    void watch_road(gps_login& login);
    void watch_player(gps_login& login);

    engine::Engine& eng_;
    road_play opt_;
    Say say_;
    State state_ = State::running;
    int exit_code_ = 0;
    std::set<std::string> seen_;
    std::string last_message_;
};

// The simulated player of the headless run: once a look (a second of game time) it does what a
// plain idle player does, through the operations the buttons call: the boss button when a boss
// may be started, the cheapest gold stat it can pay (again while it can), a better owned item
// equipped and five copies combined. Nothing here is random, so a run is the same for a seed.
class autoplayer {
public:
    explicit autoplayer(std::FILE* out) : out_(out) {}

    // Most purchases in one look: a second's worth of taps.
    static constexpr int kTapsPerLook = 60;
    // Game seconds without a new step before the summary calls it a stall.
    static constexpr double kStall = 600;

    void on_progress(double game_seconds);
    // How far the player got, what it bought, and where progress stalls.
    void summary(double game_seconds) const;

    int gold_levels() const { return gold_levels_; }
    int equips() const { return equips_; }
    int combines() const { return combines_; }
    int boss_tries() const { return boss_tries_; }

private:
    void buy_gold_stats();
    void improve_items();

    std::FILE* out_;
    int gold_levels_ = 0, equips_ = 0, combines_ = 0, boss_tries_ = 0;
    int last_step_ = 0;
    double step_since_ = 0;
    int tries_at_step_ = 0;
    bool in_boss_ = false;
    // The item keys (copies, owned flags, equipped grades) as a watched group of the store: a look
    // that found nothing to combine or equip finds nothing again until one of them is written.
    const engine::Prefs* items_store_ = nullptr;
    std::size_t items_group_ = 0;
    bool items_calm_ = false;
    std::uint64_t items_calm_revision_ = 0;
};

// The battle headless for `game_seconds` of game time as an operator follows it (battle_report):
// the player's one part (the boss button) is played, progress and the summary are written to
// `out`. Returns the game seconds run (less when quit was asked for).
double play_battle(engine::Engine& eng, double game_seconds, std::FILE* out, bool terminal);
// The same with the run's own pace and stop (real time until a signal, say). With `autoplay`
// the simulated player plays the whole game it can reach, not only the boss button.
double play_battle(engine::Engine& eng, engine::HeadlessRun run, std::FILE* out, bool terminal,
                   bool autoplay = false);

}  // namespace game
