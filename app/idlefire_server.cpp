// idlefire-server: the stand-in game server as a program of its own.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "server/server.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    server::Settings settings;
    std::string error;
    bool help = false;
    if (!server::parse_settings(
            args, [](const char* name) { return std::getenv(name); }, settings, error, &help)) {
        std::fprintf(stderr, "idlefire-server: %s\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(server::settings_help().c_str(), stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Every connection is a descriptor: take all the system allows this process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    engine::set_log_enabled(true);
    auto srv = server::Server::create(settings, error);
    if (!srv || !srv->start(error)) {
        std::fprintf(stderr, "idlefire-server: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "idlefire-server: serving %s (database %s)\n", srv->base_address().c_str(),
                 settings.db_path.c_str());

    int sig = 0;
    sigwait(&stop_signals, &sig);
    std::fprintf(stderr, "idlefire-server: signal %d, stopping\n", sig);
    srv->stop();
    return 0;
}
