// The stand-in server on loopback, sized as idlefire-server sizes itself: logins, uploads and
// 56-draws per second against the version check (no store) per second, each with 16 keep-alive clients at
// once, printed side by side at the end, and the time of one upload with one client alone (the
// game's way: one request at a time). With IDLEFIRE_BENCH_SERVER naming an idlefire-server
// program, that program is measured instead of the server built in (to set two builds side by side).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <memory>
#include <string>

#include "common/account/login_record.hpp"
#include "engine/base/md5.hpp"
#include "server/server.hpp"
#include "support/game_requests.hpp"
#include "support/http_client.hpp"
#include "support/server_process.hpp"

namespace {

constexpr int kClients = 16;

struct BenchServer {
    std::string dir;
    std::unique_ptr<server::Server> srv;
    test_support::ServerProcess process;
    int port = 0;

    BenchServer() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::string error;
        if (const char* program = std::getenv("IDLEFIRE_BENCH_SERVER")) {
            if (!process.start(program, {"--port=0", "--db=" + dir + "/bench.db"}, dir + "/server.log",
                               error))
                fail(error);
            port = process.port();
            return;
        }
        server::Settings settings;
        settings.port = 0;
        settings.db_path = dir + "/bench.db";
        srv = server::Server::create(settings, error);
        if (!srv || !srv->start(error)) fail(error);
        port = srv->port();
    }
    ~BenchServer() {
        srv.reset();
        process.stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    [[noreturn]] static void fail(const std::string& error) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::abort();
    }
};

BenchServer& bench_server() {
    static BenchServer s;
    return s;
}

// Writes `n` as exactly `width` digits over the digits that follow `key=` in `target`.
void patch_digits(std::string& target, std::size_t at, std::uint64_t n, int width) {
    for (int i = width - 1; i >= 0; --i, n /= 10)
        target[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
}

std::size_t value_at(const std::string& target, const std::string& key) {
    std::size_t at = target.find("&" + key + "=");
    return at == std::string::npos ? at : at + key.size() + 2;
}

void run_client(benchmark::State& state, const std::function<std::string(std::uint64_t)>& next,
                test_support::HttpClient& client) {
    std::uint64_t i = 0;
    for (auto _ : state) {
        auto reply = client.get(next(i++));
        if (reply.status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(reply.body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The version check: routing and the HTTP round trip, no store.
void BM_server_version_check(benchmark::State& state) {
    test_support::HttpClient client(bench_server().port);
    const std::string target = "/zelk/chk_version.php";
    run_client(
        state, [&](std::uint64_t) -> const std::string& { return target; }, client);
}
BENCHMARK(BM_server_version_check)->Threads(kClients)->UseRealTime();

// Each client logs in again and again as its own account: a write (the new login code) committed
// durably, the whole account read back and the 79 fields composed.
void BM_server_login(benchmark::State& state) {
    test_support::HttpClient client(bench_server().port);
    const std::string target =
        test_support::login_target("bench-login-" + std::to_string(state.thread_index()));
    run_client(
        state, [&](std::uint64_t) -> const std::string& { return target; }, client);
}
BENCHMARK(BM_server_login)->Threads(kClients)->UseRealTime();

// Each client uploads its state again and again, as the game would: a fresh signature pair each
// time, the gold and the kills moved on, the rest as it was; committed durably before the reply.
void upload_again(benchmark::State& state, const std::string& gid) {
    test_support::HttpClient client(bench_server().port);
    auto login = client.get(test_support::login_target(gid));
    auto fields = login.body.empty() ? 0 : std::count(login.body.begin(), login.body.end(), '.');
    if (fields != 78) {
        state.SkipWithError("login failed");
        return;
    }
    std::string code;
    {
        std::size_t at = 0;
        for (int f = 0; f < 24; ++f) at = login.body.find('.', at) + 1;
        code = login.body.substr(at, login.body.find('.', at) - at);
    }
    test_support::Upload up(gid, code);
    up["strR1"] = "1000000000";
    up["gold"] = "100000000000000";
    up["kills"] = "10000";
    std::string target = up.target();
    const std::size_t r1 = value_at(target, "strR1"), gold = value_at(target, "gold"),
                      kills = value_at(target, "kills");
    // A session's pairs are its own: a fresh login per run, so repeated runs never replay.
    static std::atomic<std::uint64_t> runs{0};
    const std::uint64_t base = runs.fetch_add(1) * 1000000;
    run_client(
        state,
        [&](std::uint64_t i) -> const std::string& {
            patch_digits(target, r1, 1000000000 + (base + i) % 400000000, 10);
            patch_digits(target, gold, 100000000000000 + i * 137, 15);
            patch_digits(target, kills, 10000 + i % 90000, 5);
            return target;
        },
        client);
}
void BM_server_upload(benchmark::State& state) {
    upload_again(state, "bench-upload-" + std::to_string(state.thread_index()));
}
BENCHMARK(BM_server_upload)->Threads(kClients)->UseRealTime();

// One client alone, as the game talks to its server (it waits for each reply): the time of one
// upload through the whole server, its durable commit included.
void BM_server_lone_upload(benchmark::State& state) { upload_again(state, "bench-lone-upload"); }
BENCHMARK(BM_server_lone_upload)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A 56-draw of guns per request, each client on its own account with rubies for every draw: the
// session check, the account's gun counts read, 56 grades drawn, the record and the draw log
// written. (The accounts are made in the store: with the server built in only.)
void BM_server_garchar56(benchmark::State& state) {
    static std::once_flag made;
    static bool seeded = false;
    std::call_once(made, [] {
        if (!bench_server().srv) return;
        seeded = bench_server().srv->store().write([](server::Tx& tx) {
            for (int c = 0; c < kClients; ++c) {
                auto a = tx.create_account("bench-drawer-" + std::to_string(c), "bench-device",
                                           "code" + std::to_string(c), rules::first_run_login_values());
                tx.put_values(a.id, {{"ruby", "1000000000000000000000000"}});
            }
        });
    });
    if (!seeded) {
        state.SkipWithError("the draw needs the server built in");
        return;
    }
    const int c = state.thread_index();
    const std::string target = "/zelk/zelk_garchar_ver4.php?count=56&tab=3&keynum=321&Key=" +
                               engine::md5_hex("56321") + "&ruby=0&gid=bench-drawer-" + std::to_string(c) +
                               "&login_code=code" + std::to_string(c) +
                               "&supply_cnt=0.%200.%200.%200.%200.%200.%200.%200.%200.%200&nickname=bench";
    test_support::HttpClient client(bench_server().port);
    run_client(
        state, [&](std::uint64_t) -> const std::string& { return target; }, client);
}
BENCHMARK(BM_server_garchar56)->Threads(kClients)->UseRealTime();

// Remembers each benchmark's rate so that they can be printed side by side at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Under repetitions the mean stands for the benchmark (the other aggregates are spreads,
        // not rates); without them, the one run.
        for (const auto& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Aggregate && !mean) continue;
            const std::string name = run.run_name.str();
            if (!mean && from_mean.count(name)) continue;
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end()) continue;
            rates[name] = it->second.value;
            if (mean) from_mean.insert(name);
        }
    }
    std::map<std::string, double> rates;
    std::set<std::string> from_mean;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_server();  // started before the clock runs
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto rate = [&](const char* prefix) {
        for (const auto& [name, r] : reporter.rates)
            if (name.rfind(prefix, 0) == 0) return r;
        return 0.0;
    };
    double version = rate("BM_server_version_check"), login = rate("BM_server_login"),
           upload = rate("BM_server_upload"), draws = rate("BM_server_garchar56"),
           lone = rate("BM_server_lone_upload");
    std::printf("\n%-28s %14s\n", "16 keep-alive clients", "requests/s");
    std::printf("%-28s %14.0f\n", "version check", version);
    std::printf("%-28s %14.0f\n", "login", login);
    std::printf("%-28s %14.0f\n", "upload", upload);
    std::printf("%-28s %14.0f\n", "56-draw", draws);
    if (login > 0 && upload > 0)
        std::printf("%-28s %14.2f / %.2f\n", "version / login, / upload", version / login, version / upload);
    if (draws > 0) std::printf("%-28s %14.2f\n", "version / 56-draw", version / draws);
    if (lone > 0) std::printf("%-28s %14.0f\n", "one client: upload, us", 1e6 / lone);
    benchmark::Shutdown();
    return 0;
}
