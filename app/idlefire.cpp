// idlefire: the game. Headless for tests and simulation, in a window for people.
//
// The run takes the title road for real: with no server address it starts the built-in server on
// loopback, signs in with the sign-in stand-in, restores (or creates) the account, and enters
// "MainScene". Headless, the terms and the first nickname come from the command line, the tap is
// made for the player, and every step of the road is printed as it happens.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/core/game_settings.hpp"
#include "engine/audio_player.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/services.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_report.hpp"
#include "game/core/LoadingSceneManager.hpp"
#include "game/core/gameTerms.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/initData.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/store.hpp"
#include "game/core/system_manager.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/driver.hpp"
#include "game/scenes/scenes.hpp"
#include "server/server.hpp"
#include "engine/device.hpp"
#include "engine/prefs_file.hpp"
#include "engine/purchases.hpp"
#if defined(IDLEFIRE_HAS_WINDOW)
#include "engine/sdl/mixer.hpp"
#include "engine/sdl/offscreen.hpp"
#include "engine/sdl/window.hpp"
#endif

namespace {

void usage() {
    std::printf(
        "usage: idlefire [options] [settings]\n"
        "  --headless            run without a window (also when no display is found); without\n"
        "                        --play-for the game plays in real time until interrupted\n"
        "                        (Ctrl-C or SIGTERM: the state is uploaded, then it quits)\n"
        "  --play-for <seconds>  headless: game time to play in the main scene as fast as the\n"
        "                        machine allows, then upload and quit\n"
        "  --autoplay            headless: a simulated idle player plays the main scene: the boss\n"
        "                        button, the cheapest gold stat it can pay, better items equipped\n"
        "                        and combined; the summary says how far it got and where it stalls\n"
        "  --accept-terms        headless: agree to the terms on a first start\n"
        "  --nickname <name>     headless: the nickname to create on a first start\n"
        "  --screenshot <file>   headless: write a PNG of the screen at the game time of --at\n"
        "  --at <seconds>        game time of the screenshot (from the start)\n"
        "  --config <file>       settings file (TOML); also $IDLEFIRE_CONFIG\n"
        "settings (also as IDLEFIRE_<NAME> in the environment):\n%s",
        engine::Settings::help().c_str());
}

// Set by SIGINT and SIGTERM: the headless run ends, uploads and quits.
volatile std::sig_atomic_t g_stop = 0;
extern "C" void on_stop_signal(int) { g_stop = 1; }
bool stop_asked() { return g_stop != 0; }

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
    double play_for = -1;  // not given: real time until interrupted
    bool accept_terms = false;
    bool autoplay = false;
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

// The receipt key of the built-in server, kept in the data folder (mode 0600) from the first start.
std::optional<std::string> data_folder_receipt_key(const std::string& path, std::string& error) {
    engine::FileLayer& files = engine::posix_file_layer();
    std::string text, read_error;
    if (files.read_all(path, text, read_error) == engine::FileLayer::Read::ok) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        if (text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos) return text;
    }
    // Missing or broken: a new key (receipts signed with a broken one could not be checked anyway).
    std::string key = engine::random_hex(32);
    if (!engine::write_file_atomic(files, path, key + "\n", 0600, error)) {
        error = "the receipt key " + path + " could not be written: " + error;
        return std::nullopt;
    }
    return key;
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
        if (args[i] == "--config" && i + 1 >= args.size()) {
            std::fprintf(stderr, "idlefire: --config needs a file\n");
            return 2;
        } else if (args[i] == "--config")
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
    // The options that take a value, with what the value is.
    const std::pair<const char*, const char*> valued[] = {{"--nickname", "a name"},
                                                          {"--screenshot", "a file"},
                                                          {"--at", "seconds of game time"},
                                                          {"--play-for", "seconds of game time"}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        for (auto [name, what] : valued)
            if (a == name && i + 1 >= args.size()) {
                std::fprintf(stderr, "idlefire: %s needs %s\n", name, what);
                return 2;
            }
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--accept-terms") {
            opt.accept_terms = true;
        } else if (a == "--autoplay") {
            opt.autoplay = true;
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
    const std::uint64_t run_seed = seed != 0 ? static_cast<std::uint64_t>(seed) : std::random_device{}();
    eng.random.seed(run_seed);
    eng.look_random.seed(run_seed ^ 0x9e3779b97f4a7c15ULL);

#if defined(IDLEFIRE_HAS_WINDOW)
    std::unique_ptr<engine::sdl::Window> window;
    if (!opt.headless && !engine::sdl::display_available(err)) {
        say("no display (" + err + "); running headless");
    } else if (!opt.headless) {
        window = std::make_unique<engine::sdl::Window>(eng);
        if (!window->open({}, err)) {
            say("no window (" + err + "); running headless");
            window.reset();
        }
    }
    opt.headless = !window;
#else
    opt.headless = true;
#endif
    // A window hears Ctrl-C and SIGTERM as a close (SDL's own handlers); headless they end the run.
    if (opt.headless) {
        std::signal(SIGINT, on_stop_signal);
        std::signal(SIGTERM, on_stop_signal);
    }

    auto services = engine::install_real_services(eng, opt.headless);
    if (!services.message.empty()) say(services.message);
    if (!services.ok) return 1;
#if defined(IDLEFIRE_HAS_WINDOW)
    // Sound plays in the window only; headless every call is recorded and nothing more.
    std::unique_ptr<engine::sdl::SdlMixer> mixer;
    std::unique_ptr<engine::AudioPlayer> player;
    if (window) {
        eng.device().on_copy = engine::sdl::desktop_clipboard_hook();
        mixer = std::make_unique<engine::sdl::SdlMixer>();
        if (mixer->open((game::data::default_assets_folder() / "sounds").string(), err)) {
            player = std::make_unique<engine::AudioPlayer>(*mixer, eng.audio());
            say("sound through " + mixer->driver());
        } else {
            say("no sound (" + err + ")");
        }
    }
#endif
    // The data folder keeps a checked binary copy of the tables: start-up skips the CSV parse.
    if (auto table_error = game::data::install_tables(game::data::default_tables_folder(),
                                                      eng.data_dir() + "/tables.cache")) {
        std::fprintf(stderr, "idlefire: %s\n", table_error->text().c_str());
        return 1;
    }

    if (game::settings::server_address().empty()) {
        // One local player: a few request threads are plenty (idlefire-server sizes its pool from the machine).
        server::Settings embedded_settings;
        embedded_settings.threads = 4;
        // The store stand-in and the built-in server share the receipt key: the setting, else the
        // data folder's own, made at the first start. It must outlive the run: a purchase record
        // the server did not answer is sent again with its receipt at the next start.
        if (eng.purchases().receipt_key().empty()) {
            auto key = data_folder_receipt_key(eng.data_dir() + "/receipt.key", err);
            if (!key) {
                std::fprintf(stderr, "idlefire: %s\n", err.c_str());
                return 1;
            }
            eng.purchases().set_receipt_key(*key);
        }
        embedded_settings.receipt_key = eng.purchases().receipt_key();
        embedded = server::EmbeddedServer::start(eng.data_dir() + "/server.db", embedded_settings, err);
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
    game::art::install_art(eng);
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
    bool interrupted = false;
    if (!road.run(120, [&] {
            if (stop_asked()) return interrupted = true;
            return shot_due = !opt.screenshot.empty() && eng.now() >= opt.shot_at;
        })) {
        say("the road did not reach MainScene within 120 s of real time");
        return 1;
    }
    if (interrupted) {
        say("interrupted on the title road; quitting");
        return 0;
    }
    if (shot_due) return take_screenshot();
    // A road that stopped at the title (terms or nickname wanted) still shows the title, as it
    // stands at the time asked for.
    if (road.state() == game::road_driver::State::ended) {
        if (opt.screenshot.empty()) return road.exit_code();
        if (opt.shot_at > eng.now()) eng.advance_to(opt.shot_at);
        return take_screenshot();
    }
    if (eng.quit_requested) return 0;

    // The battle: played to the screenshot's time, for --play-for as fast as the machine allows,
    // else in real time until interrupted.
    engine::HeadlessRun run;
    if (!opt.screenshot.empty()) {
        run.game_seconds = std::max(0.0, opt.shot_at - eng.now());
        run.drawn = true;
    }
    else if (opt.play_for >= 0)
        run.game_seconds = opt.play_for;
    else {
        run.game_seconds = engine::kRunForever;
        run.real_time = true;
        say("playing in real time; Ctrl-C or SIGTERM uploads the state and quits");
    }
    run.should_stop = stop_asked;
    game::play_battle(eng, run, stdout, isatty(fileno(stdout)) == 1, opt.autoplay);
    if (!opt.screenshot.empty() && !stop_asked()) return take_screenshot();
    if (stop_asked()) say("interrupted");
    return quit_through_exit_dialog(eng) ? 0 : 1;
}
