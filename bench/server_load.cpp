// The idlefire-server program under load on loopback, each case against a fresh server process:
//  - game-like clients: each logs in, then uploads its state every few seconds; the latencies,
//    and how many requests took longer than the game's 3 s upload time-out;
//  - idle keep-alive connections held open while honest clients log in and check the version:
//    their latency without and with the idle crowd, and how many idle connections stayed open;
//  - a header flood: connections each streaming a 60 MB header block; the server's memory.
// Each case runs once (its figures are the counters) and is bounded in time. IDLEFIRE_BENCH_SERVER
// may name another idlefire-server program to measure (to set two builds side by side).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "support/game_requests.hpp"
#include "support/http_client.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"
#include "swarm.hpp"

namespace {

using bench_support::Clock;
using bench_support::percentile;
using bench_support::Swarm;
using namespace std::chrono_literals;

struct Server {
    test_support::TempDir dir;
    test_support::ServerProcess process;

    bool start(benchmark::State& state) {
        std::string error;
        const char* program = std::getenv("IDLEFIRE_BENCH_SERVER");
        if (!process.start(program ? program : IDLEFIRE_SERVER_BINARY,
                           {"--port=0", "--db=" + dir.file("bench.db")}, dir.file("server.log"), error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }
    int port() const { return process.port(); }
    double rss_mib() const { return static_cast<double>(process.rss_kib()) / 1024.0; }
};

std::string login_code(std::string_view record) {
    std::size_t at = 0;
    for (int f = 0; f < 24 && at != std::string_view::npos; ++f) at = record.find('.', at) + 1;
    if (at == 0 || at == std::string_view::npos) return {};
    return std::string(record.substr(at, record.find('.', at) - at));
}

// An upload target whose signature pair and gold can be rewritten in place for each send.
struct UploadTarget {
    std::string target;
    std::size_t r1 = 0, gold = 0;

    UploadTarget(const std::string& gid, const std::string& code) {
        test_support::Upload up(gid, code);
        up["strR1"] = "1000000000";
        up["gold"] = "100000000000000";
        target = up.target();
        r1 = target.find("&strR1=") + 7;
        gold = target.find("&gold=") + 6;
    }
    const std::string& next(std::uint64_t pair, std::uint64_t gold_value) {
        patch(r1, 1000000000 + pair % 400000000, 10);
        patch(gold, 100000000000000 + gold_value, 15);
        return target;
    }
    void patch(std::size_t at, std::uint64_t n, int width) {
        for (int i = width - 1; i >= 0; --i, n /= 10)
            target[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
    }
};

void BM_server_game_like_clients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const auto play = std::chrono::seconds(10);
    for (auto _ : state) {
        Server server;
        if (!server.start(state)) return;
        Swarm swarm(server.port());
        swarm.reserve(static_cast<std::size_t>(clients));
        struct Player {
            std::string gid;
            std::unique_ptr<UploadTarget> upload;
            std::uint64_t uploads = 0;
        };
        std::vector<Player> players(static_cast<std::size_t>(clients));
        std::vector<double> logins, uploads;
        std::uint64_t errors = 0, outstanding = 0;
        std::mt19937 rng(7);
        const auto start = Clock::now();
        const auto stop_uploading = start + 1s + play;
        auto schedule_upload = [&](int i, int min_ms, int max_ms) {
            auto when = Clock::now() +
                        std::chrono::milliseconds(std::uniform_int_distribution<int>(min_ms, max_ms)(rng));
            if (when >= stop_uploading) return;
            ++outstanding;
            swarm.at(when, [&, i] {
                Player& p = players[static_cast<std::size_t>(i)];
                swarm.get(i, p.upload->next(static_cast<std::uint64_t>(i) * 100000 + p.uploads, p.uploads));
                ++p.uploads;
            });
        };
        swarm.on_reply([&](int i, int status, std::string_view body, double ms) {
            --outstanding;
            Player& p = players[static_cast<std::size_t>(i)];
            if (!p.upload) {
                logins.push_back(ms);
                std::string code = login_code(body);
                if (status != 200 || code.empty()) {
                    ++errors;
                    return;
                }
                p.upload = std::make_unique<UploadTarget>(p.gid, code);
                schedule_upload(i, 500, 3000);
                return;
            }
            uploads.push_back(ms);
            if (status != 200 || body != "ok") ++errors;
            if (status != 0) schedule_upload(i, 2000, 4000);
        });
        // The players come in over the first second, 16 to an address.
        for (int i = 0; i < clients; ++i) {
            players[static_cast<std::size_t>(i)].gid = "player-" + std::to_string(i);
            swarm.open(Swarm::source(i, 16));
            ++outstanding;
            swarm.at(start + std::chrono::microseconds(1000000LL * i / clients), [&, i] {
                swarm.get(i, test_support::login_target(players[static_cast<std::size_t>(i)].gid));
            });
        }
        swarm.run(stop_uploading + 5s, [&] { return Clock::now() > stop_uploading && outstanding == 0; });
        std::vector<double> all = logins;
        all.insert(all.end(), uploads.begin(), uploads.end());
        std::size_t over = 0;
        for (double ms : all) over += ms > 3000;
        state.counters["logins"] = static_cast<double>(logins.size());
        state.counters["uploads"] = static_cast<double>(uploads.size());
        state.counters["errors"] = static_cast<double>(errors);
        state.counters["unanswered"] = static_cast<double>(outstanding);  // no reply 5 s after the end
        state.counters["over_3s"] = static_cast<double>(over);
        state.counters["p50_ms"] = percentile(all, 50);
        state.counters["p99_ms"] = percentile(all, 99);
        state.counters["max_ms"] = all.empty() ? 0 : all.back();
        state.counters["upload_p99_ms"] = percentile(uploads, 99);
        state.counters["server_rss_MiB"] = server.rss_mib();
    }
}
BENCHMARK(BM_server_game_like_clients)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 16 honest clients for `how_long`, half logging in, half checking the version; their latencies.
struct Honest {
    std::vector<double> latencies;
    std::uint64_t errors = 0;
    double per_second = 0;
};
Honest honest_clients(int port, std::chrono::milliseconds how_long, const std::string& tag) {
    Honest out;
    std::mutex m;
    std::vector<std::thread> threads;
    const auto until = Clock::now() + how_long;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            test_support::HttpClient client(port, "127.2.0." + std::to_string(1 + t));
            const std::string login = test_support::login_target("honest-" + tag + std::to_string(t));
            std::vector<double> mine;
            std::uint64_t errors = 0;
            for (int k = 0; Clock::now() < until; ++k) {
                auto sent = Clock::now();
                auto reply = client.get(t % 2 ? login : std::string("/chk_version.php"));
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                errors += reply.status != 200;
            }
            std::lock_guard lock(m);
            out.latencies.insert(out.latencies.end(), mine.begin(), mine.end());
            out.errors += errors;
        });
    }
    for (auto& t : threads) t.join();
    out.per_second =
        static_cast<double>(out.latencies.size()) / std::chrono::duration<double>(how_long).count();
    return out;
}

void BM_server_idle_connections(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Server server;
        if (!server.start(state)) return;
        Honest before = honest_clients(server.port(), 2000ms, "a");

        // The idle crowd: each connection checks the version once, then stays open, 60 to an address.
        Swarm swarm(server.port());
        swarm.reserve(static_cast<std::size_t>(idle));
        std::size_t replied = 0, failed = 0;
        swarm.on_reply(
            [&](int, int status, std::string_view, double) { (status == 200 ? replied : failed) += 1; });
        const auto opened = Clock::now();
        for (int i = 0; i < idle; ++i) {
            int c = swarm.open(Swarm::source(i, 60));
            swarm.get(c, "/chk_version.php");
            if (i % 500 == 499)
                swarm.run(Clock::now() + 5ms);  // a wave at a time: the listen queue is finite
        }
        swarm.run(opened + 20s, [&] { return replied + failed == static_cast<std::size_t>(idle); });
        const double open_s = std::chrono::duration<double>(Clock::now() - opened).count();
        const double rss = server.rss_mib();

        Honest during = honest_clients(server.port(), 3000ms, "b");
        swarm.run(Clock::now() + 100ms);  // closes show up as events
        state.counters["idle_open"] = static_cast<double>(swarm.open_count());
        state.counters["idle_failed"] = static_cast<double>(failed);
        state.counters["open_all_s"] = open_s;
        state.counters["server_rss_MiB"] = rss;
        state.counters["alone_rps"] = before.per_second;
        state.counters["alone_p50_ms"] = percentile(before.latencies, 50);
        state.counters["alone_p99_ms"] = percentile(before.latencies, 99);
        state.counters["crowd_rps"] = during.per_second;
        state.counters["crowd_p50_ms"] = percentile(during.latencies, 50);
        state.counters["crowd_p99_ms"] = percentile(during.latencies, 99);
        state.counters["honest_errors"] = static_cast<double>(before.errors + during.errors);
    }
}
BENCHMARK(BM_server_idle_connections)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_server_header_flood(benchmark::State& state) {
    const int flooders = static_cast<int>(state.range(0));
    constexpr std::size_t kBlock = 60u << 20;
    for (auto _ : state) {
        Server server;
        if (!server.start(state)) return;
        std::this_thread::sleep_for(200ms);
        const double before = server.rss_mib();
        Swarm swarm(server.port());
        swarm.reserve(static_cast<std::size_t>(flooders));
        std::size_t refused = 0, cut = 0;
        swarm.on_reply(
            [&](int, int status, std::string_view, double) { (status == 431 ? refused : cut) += 1; });
        for (int i = 0; i < flooders; ++i) {
            int c = swarm.open(Swarm::source(i, 16));
            swarm.stream(c, "GET /chk_version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Flood: ", kBlock);
        }
        double peak = before;
        std::function<void()> sample = [&] {
            peak = std::max(peak, server.rss_mib());
            swarm.at(Clock::now() + 10ms, sample);
        };
        sample();
        // An honest client beside the flood.
        std::atomic<bool> done{false};
        std::vector<double> honest;
        std::uint64_t honest_errors = 0;
        std::thread t([&] {
            test_support::HttpClient client(server.port(), "127.2.0.1");
            while (!done) {
                auto sent = Clock::now();
                honest_errors += client.get("/chk_version.php").status != 200;
                honest.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                std::this_thread::sleep_for(5ms);
            }
        });
        swarm.run(Clock::now() + 20s, [&] { return swarm.open_count() == 0; });
        done = true;
        t.join();
        std::size_t taken = 0;
        for (int i = 0; i < flooders; ++i) taken += swarm.bytes_sent(i);
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_peak_MiB"] = peak;
        state.counters["rss_after_MiB"] = server.rss_mib();
        state.counters["flood_sent_MiB"] = static_cast<double>(taken) / (1 << 20);
        state.counters["refused_431"] = static_cast<double>(refused);
        state.counters["cut"] = static_cast<double>(cut);
        state.counters["honest_p99_ms"] = percentile(honest, 99);
        state.counters["honest_errors"] = static_cast<double>(honest_errors);
    }
}
BENCHMARK(BM_server_header_flood)
    ->Arg(4)
    ->Arg(256)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The crowd's connections are descriptors of this process too.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
