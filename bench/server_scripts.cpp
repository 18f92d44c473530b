// The stand-in server on loopback: logins per second against a trivial script per second, with
// 16 keep-alive clients at once, and the ratio of the two.
#include <benchmark/benchmark.h>
#include <httplib.h>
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

namespace {

constexpr int kClients = 16;

struct BenchServer {
    std::string dir;
    std::unique_ptr<server::EmbeddedServer> embedded;
    int port = 0;

    BenchServer() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::string error;
        embedded = server::EmbeddedServer::start(dir + "/bench.db", error);
        if (!embedded) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::abort();
        }
        port = embedded->server().port();
    }
    ~BenchServer() {
        embedded.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchServer& bench_server() {
    static BenchServer s;
    return s;
}

std::string login_path(const std::string& gid) {
    return "/zelk/zelk_login_ver30_v8.php?gid=" + gid + "&ruby=0&Key=" + engine::md5_hex("0" + gid) +
           "&Key2=bench-device";
}

void run_client(benchmark::State& state, const std::string& path) {
    httplib::Client client("127.0.0.1", bench_server().port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        auto res = client.Get(path.c_str());
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(res->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Each client logs in again and again as its own account: a write (the new login code), the
// whole account read back and the 79 fields composed.
void BM_server_login(benchmark::State& state) {
    run_client(state, login_path("bench-player-" + std::to_string(state.thread_index())));
}
BENCHMARK(BM_server_login)->Threads(kClients)->UseRealTime();

// The version check: routing and the HTTP round trip, no store.
void BM_server_trivial_script(benchmark::State& state) { run_client(state, "/zelk/chk_version.php"); }
BENCHMARK(BM_server_trivial_script)->Threads(kClients)->UseRealTime();

// A 56-draw of guns per request, each client on its own account with rubies for every draw: the
// session check, the account's gun counts read, 56 grades drawn, the record and the draw log
// written.
std::string garchar_path(int client) {
    static std::once_flag made;
    std::call_once(made, [] {
        bench_server().embedded->server().store().write([](server::Tx& tx) {
            for (int c = 0; c < kClients; ++c) {
                const std::string gid = "bench-drawer-" + std::to_string(c);
                auto a = tx.create_account(gid, "bench-device", "code" + std::to_string(c), rules::first_run_login_values());
                tx.put_values(a.id, {{"ruby", "1000000000000000000000000"}});
            }
        });
    });
    const std::string gid = "bench-drawer-" + std::to_string(client);
    return "/zelk/zelk_garchar_ver4.php?count=56&tab=3&keynum=321&Key=" + engine::md5_hex("56321") +
           "&ruby=0&gid=" + gid + "&login_code=code" + std::to_string(client) +
           "&supply_cnt=0.%200.%200.%200.%200.%200.%200.%200.%200.%200&nickname=bench";
}
void BM_server_garchar56(benchmark::State& state) { run_client(state, garchar_path(state.thread_index())); }
BENCHMARK(BM_server_garchar56)->Threads(kClients)->UseRealTime();

// Remembers each benchmark's rate so both can be printed side by side at the end.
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
    double login = 0, trivial = 0, draws = 0;
    for (const auto& [name, rate] : reporter.rates) {
        if (name.find("BM_server_login") == 0) login = rate;
        if (name.find("BM_server_trivial_script") == 0) trivial = rate;
        if (name.find("BM_server_garchar56") == 0) draws = rate;
    }
    if (login > 0 && trivial > 0) {
        std::printf("\n%-28s %14s\n", "16 keep-alive clients", "requests/s");
        std::printf("%-28s %14.0f\n", "login", login);
        std::printf("%-28s %14.0f\n", "trivial script", trivial);
        std::printf("%-28s %14.2f\n", "trivial / login", trivial / login);
    }
    if (draws > 0 && trivial > 0) {
        std::printf("%-28s %14.0f\n", "56-draw", draws);
        std::printf("%-28s %14.2f\n", "trivial / 56-draw", trivial / draws);
    }
    benchmark::Shutdown();
    return 0;
}
