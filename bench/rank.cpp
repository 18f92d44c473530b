// "zelk_rank2.php" with 1,000,000 accounts in the store: the own row, its rank and the first 100,
// requests per second from 16 keep-alive clients, next to the version check (routing and the HTTP
// round trip, no store). The asking accounts stand far down the list, where counting the
// accounts ahead costs most.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/base/md5.hpp"
#include "server/server.hpp"
#include "server/store.hpp"
#include "support/http_client.hpp"

namespace {

constexpr int kClients = 16;
constexpr int kAccounts = 1000000;

struct RankServer {
    std::string dir;
    std::unique_ptr<server::EmbeddedServer> embedded;
    int port = 0;

    RankServer() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::string error;
        embedded = server::EmbeddedServer::start(dir + "/bench.db", error);
        if (!embedded) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::abort();
        }
        port = embedded->server().port();
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> step(1, 1900);
        const bool ok = embedded->server().store().write([&](server::Tx& tx) {
            for (int i = 0; i < kAccounts; ++i) {
                const std::string gid = "bench-" + std::to_string(i);
                // The clients' accounts at step 2: nearly everyone is ahead of them.
                const int s = i < kClients ? 2 : step(rng);
                server::Account a = tx.create_account(gid, "dev", "code", {{"step", std::to_string(s)}});
                tx.set_nickname(a.id, "p" + std::to_string(i), std::to_string(10000000 + i));
            }
        });
        if (!ok) std::abort();
    }
    ~RankServer() {
        embedded.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

RankServer& rank_server() {
    static RankServer s;
    return s;
}

void run_client(benchmark::State& state, const std::string& path) {
    test_support::HttpClient client(rank_server().port);
    for (auto _ : state) {
        auto res = client.get(path);
        if (res.status != 200 || res.body == "refused") {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(res.body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_rank2_million_accounts(benchmark::State& state) {
    const std::string gid = "bench-" + std::to_string(state.thread_index());
    run_client(state, "/zelk/zelk_rank2.php?gid=" + gid + "&ruby=0&Key=" + engine::md5_hex("0" + gid));
}
BENCHMARK(BM_rank2_million_accounts)->Threads(kClients)->UseRealTime()->MinTime(2.0);

void BM_version_check(benchmark::State& state) { run_client(state, "/zelk/chk_version.php"); }
BENCHMARK(BM_version_check)->Threads(kClients)->UseRealTime()->MinTime(2.0);

}  // namespace
