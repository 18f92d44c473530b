// idlefire: the game. Headless for tests and simulation, in a window for people.
//
// The run takes the title road for real: with no server address it starts the built-in server on
// loopback, signs in with the sign-in stand-in, restores (or creates) the account, and enters
// "MainScene". Headless, the terms and the first nickname come from the command line, the tap is
// made for the player, and every step of the road is printed as it happens.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/services.hpp"
#include "game/core/system_manager.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/driver.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#if defined(IDLEFIRE_HAS_WINDOW)
#include "engine/sdl/offscreen.hpp"
#include "engine/sdl/window.hpp"
#endif

namespace {

void usage() {
    std::printf(
        "usage: idlefire [options] [settings]\n"
        "  --headless            run without a window\n"
        "  --play-for <seconds>  game time to run in the main scene headless, then quit\n"
        "  --accept-terms        headless: agree to the terms on a first start\n"
        "  --nickname <name>     headless: the nickname to create on a first start\n"
        "  --screenshot <file>   headless: write a PNG of the screen at the game time of --at\n"
        "  --at <seconds>        game time of the screenshot (from the start)\n"
        "  --config <file>       settings file (TOML); also $IDLEFIRE_CONFIG\n"
        "settings (also as IDLEFIRE_<NAME> in the environment):\n%s",
        engine::Settings::help().c_str());
}

bool parse_seconds(const std::string& text, double& out) {
    try {
        std::size_t n = 0;
        out = std::stod(text, &n);
        return n == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

struct Options {
    bool headless = false;
    double play_for = 0;
    bool accept_terms = false;
    std::string nickname;
    std::string screenshot;
    double shot_at = 0;
};

void say(const std::string& line) {
    std::printf("idlefire: %s\n", line.c_str());
    std::fflush(stdout);
}

// Quitting from the main scene goes through the exit dialog's confirm: the last state is uploaded
// and the game ends once the reply or the upload's time-out is in. The clock keeps pace with real
// time meanwhile, so the time-out means what it says. False when the quit did not come.
bool quit_through_exit_dialog(engine::Engine& eng) {
    auto* sys = game::system_manager::Instance();
    if (eng.quit_requested || eng.scenes.active_name() != "MainScene" || !sys) return true;
    say("quitting: uploading the last state");
    sys->bt_exitOk();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!eng.quit_requested) {
        // The reply may end the game itself ("dup", a ban): that scene is the end of the run.
        if (eng.scenes.active_name() != "MainScene") {
            say("the upload's reply ended the game in \"" + eng.scenes.active_name() + "\"");
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            say("the game did not quit within 15 s of real time");
            return false;
        }
        const auto frame_end = std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(eng.frame_time()));
        eng.step_frame();
        std::this_thread::sleep_until(frame_end);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::Settings settings;
    std::string err;
    std::string config;
    if (const char* c = std::getenv("IDLEFIRE_CONFIG")) config = c;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--config" && i + 1 < args.size())
            config = args[++i];
        else if (args[i].rfind("--config=", 0) == 0)
            config = args[i].substr(9);
        else
            rest.push_back(args[i]);
    }
    args = std::move(rest);
    if ((!config.empty() && !settings.load_file(config, err)) || !settings.load_env(err) ||
        !settings.load_args(args, err)) {
        std::fprintf(stderr, "idlefire: %s\n", err.c_str());
        return 2;
    }
    Options opt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--accept-terms") {
            opt.accept_terms = true;
        } else if (a == "--nickname" && i + 1 < args.size()) {
            opt.nickname = args[++i];
        } else if (a.rfind("--nickname=", 0) == 0) {
            opt.nickname = a.substr(11);
        } else if (a == "--screenshot" && i + 1 < args.size()) {
            opt.screenshot = args[++i];
            opt.headless = true;
        } else if (a == "--at" && i + 1 < args.size()) {
            if (!parse_seconds(args[++i], opt.shot_at)) {
                std::fprintf(stderr, "idlefire: --at needs seconds of game time, not \"%s\"\n", args[i].c_str());
                return 2;
            }
        } else if (a == "--play-for" && i + 1 < args.size()) {
            if (!parse_seconds(args[++i], opt.play_for)) {
                std::fprintf(stderr, "idlefire: --play-for needs seconds of game time, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "idlefire: unknown option \"%s\" (see --help)\n", a.c_str());
            return 2;
        }
    }
    engine::set_log_enabled(settings.get_bool("log"));
    // A peer that hangs up must not end the game (the built-in server writes to sockets too).
    signal(SIGPIPE, SIG_IGN);

    // Made before the engine so it stops after it: the engine's transfers close their connections
    // first, and the server has no idle ones to wait for.
    std::unique_ptr<server::EmbeddedServer> embedded;
    engine::Engine eng;
    eng.settings = settings;
    std::int64_t seed = settings.get_int("seed");
    eng.random.seed(seed != 0 ? static_cast<std::uint64_t>(seed) : std::random_device{}());

#if defined(IDLEFIRE_HAS_WINDOW)
    std::unique_ptr<engine::sdl::Window> window;
    if (!opt.headless) {
        window = std::make_unique<engine::sdl::Window>(eng);
        if (!window->open({}, err)) {
            std::fprintf(stderr, "idlefire: no window (%s); running headless\n", err.c_str());
            window.reset();
        }
    }
    opt.headless = !window;
#else
    opt.headless = true;
#endif

    auto services = engine::install_real_services(eng, opt.headless);
    if (!services.message.empty()) say(services.message);
    if (!services.ok) return 1;
#if defined(IDLEFIRE_HAS_WINDOW)
    if (window) eng.device().on_copy = engine::sdl::desktop_clipboard_hook();
#endif
    if (auto table_error = game::data::install_tables()) {
        std::fprintf(stderr, "idlefire: %s\n", table_error->text().c_str());
        return 1;
    }

    if (game::settings::server_address().empty()) {
        embedded = server::EmbeddedServer::start(eng.data_dir() + "/server.db", err);
        if (!embedded) {
            std::fprintf(stderr, "idlefire: the built-in server did not start: %s\n", err.c_str());
            return 1;
        }
        eng.settings.set("server_address", embedded->base_address());
        say("built-in server on " + embedded->base_address());
    } else {
        say("server " + game::settings::server_address());
    }

    game::register_scenes(eng);
    game::road_driver road(eng, {opt.headless, opt.accept_terms, opt.nickname}, say);
    eng.scenes.load("StartScene");
    say("StartScene");

#if defined(IDLEFIRE_HAS_WINDOW)
    if (window) {
        std::size_t hook = eng.add_frame_hook([&road] {
            road.poll();
            return false;
        });
        window->run();
        eng.remove_frame_hook(hook);
        // A window closed in the main scene quits as the exit dialog's confirm does.
        return quit_through_exit_dialog(eng) ? 0 : 1;
    }
#endif

    // The road against real time: while a request is on the wire the game clock waits for it
    // instead of racing ahead, and a road that never ends is reported.
    auto take_screenshot = [&]() -> int {
#if defined(IDLEFIRE_HAS_WINDOW)
        std::string why;
        if (!engine::sdl::render_to_png(eng, opt.screenshot, why)) {
            std::fprintf(stderr, "idlefire: screenshot not written: %s\n", why.c_str());
            return 1;
        }
        say("screenshot at " + std::to_string(eng.now()) + " s: " + opt.screenshot);
        return 0;
#else
        std::fprintf(stderr, "idlefire: this build has no renderer for screenshots\n");
        return 1;
#endif
    };
    bool shot_due = false;
    if (!road.run(120, [&] { return shot_due = !opt.screenshot.empty() && eng.now() >= opt.shot_at; })) {
        say("the road did not reach MainScene within 120 s of real time");
        return 1;
    }
    if (shot_due) return take_screenshot();
    // A road that stopped at the title (terms or nickname wanted) still shows the title.
    if (road.state() == game::road_driver::State::ended)
        return opt.screenshot.empty() ? road.exit_code() : take_screenshot();
    if (eng.quit_requested) return 0;

    if (!opt.screenshot.empty()) {
        if (opt.shot_at > eng.now()) eng.advance_to(opt.shot_at);
        return take_screenshot();
    }

    game::play_battle(eng, opt.play_for, stdout, isatty(fileno(stdout)) == 1);
    return quit_through_exit_dialog(eng) ? 0 : 1;
}
