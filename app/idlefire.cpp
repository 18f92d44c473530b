// idlefire: the game. Headless for tests and simulation, in a window for people.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/log.hpp"
#include "game/scenes/scenes.hpp"

namespace {

void usage() {
    std::printf(
        "usage: idlefire [options] [settings]\n"
        "  --headless            run without a window\n"
        "  --play-for <seconds>  game time to run headless, then quit\n"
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::Settings settings;
    std::string err;
    std::string config;
    if (const char* c = std::getenv("IDLEFIRE_CONFIG")) config = c;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--config" && i + 1 < args.size()) config = args[++i];
        else if (args[i].rfind("--config=", 0) == 0) config = args[i].substr(9);
        else rest.push_back(args[i]);
    }
    args = std::move(rest);
    if ((!config.empty() && !settings.load_file(config, err)) || !settings.load_env(err) ||
        !settings.load_args(args, err)) {
        std::fprintf(stderr, "idlefire: %s\n", err.c_str());
        return 2;
    }
    double play_for = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--headless") {
        } else if (a == "--play-for" && i + 1 < args.size()) {
            if (!parse_seconds(args[++i], play_for)) {
                std::fprintf(stderr, "idlefire: --play-for needs seconds of game time, not \"%s\"\n", args[i].c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "idlefire: unknown option \"%s\" (see --help)\n", a.c_str());
            return 2;
        }
    }
    engine::set_log_enabled(settings.get_bool("log"));

    engine::Engine eng;
    eng.settings = settings;
    game::register_scenes(eng);
    eng.scenes.load("StartScene");
    engine::HeadlessRun run;
    run.game_seconds = play_for;
    engine::run_headless(eng, run);
    std::printf("idlefire: ran %.1f s of game time in \"%s\"\n", eng.now(), eng.scenes.active_name().c_str());
    return 0;
}
