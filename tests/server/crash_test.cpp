// kill -9 of the idlefire-server program while uploads are being committed, a few dozen times over
// the same database: every upload that was answered "ok" is there afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "server/store.hpp"
#include "support.hpp"
#include "support/server_process.hpp"

namespace {

using namespace server_test;

std::string login_code_of(const std::string& record) {
    auto fields = rules::split(record, ".");
    return fields.size() == 79 ? std::string(fields[24]) : std::string();
}

TEST(ServerCrash, KillNineDuringGroupCommitLosesNoAcknowledgedUpload) {
    TempDir dir;
    const std::string db = dir.file("crash.db");
    constexpr int kRounds = 30;
    constexpr int kClients = 8;
    struct Player {
        std::string gid;
        std::int64_t acked = 0;  // the gold of the last upload answered "ok"
        std::int64_t sent = 0;   // the gold of the last upload sent
    };
    std::vector<Player> players(kClients);
    for (int i = 0; i < kClients; ++i) players[i].gid = "crash-" + std::to_string(i);
    std::mt19937 rng(20261229);
    std::int64_t gold = 0;

    for (int round = 0; round < kRounds; ++round) {
        test_support::ServerProcess server;
        std::string error;
        ASSERT_TRUE(server.start(IDLEFIRE_SERVER_BINARY, {"--port=0", "--threads=4", "--db=" + db},
                                 dir.file("server.log"), error))
            << error;
        std::atomic<bool> stop{false};
        std::atomic<int> acks{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            // Each player its own gold range, rising upload by upload.
            std::int64_t first = (gold + 1) * kClients + i;
            threads.emplace_back([&, i, first] {
                Player& p = players[i];
                HttpClient client(server.port(), "127.0.0." + std::to_string(2 + i), 5000);
                std::string code = login_code_of(client.get(login_target(p.gid)).body);
                for (std::int64_t g = first; !code.empty() && !stop; g += kClients) {
                    Upload up(p.gid, code);
                    up["gold"] = std::to_string(g);
                    p.sent = g;
                    if (client.get(up.target()).body != "ok") break;
                    p.acked = g;
                    acks.fetch_add(1);
                }
            });
        }
        // Killed at a random moment once uploads are going through.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (acks.load() < kClients && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 60)(rng)));
        server.kill_hard();
        stop = true;
        for (auto& t : threads) t.join();
        EXPECT_GT(acks.load(), 0) << "round " << round;
        gold += 1000000;

        auto store = server::Store::open(db, error);
        ASSERT_TRUE(store) << error;
        for (Player& p : players) {
            std::int64_t stored = 0;
            ASSERT_TRUE(store->read([&](server::Tx& tx) {
                auto account = tx.find_account(p.gid);
                if (account) stored = std::stoll(tx.load_keys(*account, {"gold"})["gold"]);
            }));
            // The upload in flight at the kill may or may not have been committed; the acknowledged
            // one always was.
            EXPECT_TRUE(stored == p.acked || stored == p.sent)
                << "round " << round << ", " << p.gid << ": stored " << stored << ", acknowledged " << p.acked
                << ", sent " << p.sent;
            // What is stored now is what the next round must keep, answered or not.
            p.acked = p.sent = stored;
        }
    }
}

}  // namespace
