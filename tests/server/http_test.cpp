// The HTTP layer under slow, flooding and crowding clients, over loopback against the real server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/server.hpp"
#include "support.hpp"

namespace {

using namespace server_test;

class ServerHttp : public ::testing::Test {
protected:
    void start(server::Settings settings) {
        std::string error;
        embedded_ = server::EmbeddedServer::start(dir_.file("server.db"), settings, error);
        ASSERT_TRUE(embedded_) << error;
    }
    server::Server& srv() { return embedded_->server(); }
    int port() { return srv().port(); }

    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> embedded_;
};

const std::string kVersion = "/chk_version.php";

TEST_F(ServerHttp, SlowClientsDoNotDelayAnHonestRequestAndAreCutAtTheDeadline) {
    server::Settings s;
    s.threads = 1;  // one event loop for all: a slow client must hold none of it
    s.request_deadline = 2;
    ASSERT_NO_FATAL_FAILURE(start(s));

    // Each sends a request line, then a header line now and then, never the end of its headers.
    constexpr int kSlow = 40;
    std::vector<std::unique_ptr<HttpClient>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<HttpClient>(port(), "127.0.1." + std::to_string(1 + i), 8000));
        ASSERT_TRUE(slow.back()->connect());
        ASSERT_TRUE(slow.back()->send_all("GET " + kVersion + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (int line = 0; !stop; ++line) {
            for (auto& c : slow) c->send_all("X-Slow-" + std::to_string(line) + ": 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    HttpClient honest(port());
    for (int i = 0; i < 20; ++i) ASSERT_EQ(honest.get(kVersion).body, "315,0,,") << i;
    EXPECT_EQ(honest.get(login_target("g1")).status, 200);
    EXPECT_EQ(srv().stats().timed_out, 0u) << "the honest requests were served while the slow ones trickled";

    // However slowly they trickle, their requests are not whole by the deadline: cut.
    int cut = 0;
    for (auto& c : slow) cut += c->closed_by_server();
    stop = true;
    trickle.join();
    EXPECT_EQ(cut, kSlow);
    EXPECT_EQ(srv().stats().timed_out, static_cast<std::uint64_t>(kSlow));
    EXPECT_EQ(honest.get(kVersion).body, "315,0,,");
}

TEST_F(ServerHttp, AnOversizedHeaderBlockIsRefusedAndTheServerGoesOn) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    auto send_headers = [&](const std::string& headers) {
        HttpClient c(port());
        if (!c.connect()) return -1;
        // The server may stop reading and close while the block is still being sent.
        c.send_all("GET " + kVersion + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
        return c.read_reply().status;
    };
    std::string many, large;  // over the count, over the bytes
    for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
    for (int i = 0; i < 30; ++i)
        large += "X-Large-" + std::to_string(i) + ": " + std::string(300, 'a') + "\r\n";
    std::string huge = "X-Huge: " + std::string(4 * 1024 * 1024, 'h') + "\r\n";
    for (const std::string* block : {&many, &large, &huge}) {
        int status = send_headers(*block);
        EXPECT_TRUE(status == 431 || status == 0)
            << status << " for a block of " << block->size() << " bytes";
    }
    EXPECT_EQ(send_headers("User-Agent: the game\r\nAccept: */*\r\n"), 200);
    EXPECT_GE(srv().stats().malformed, 2u);
}

TEST_F(ServerHttp, ConnectionsFromOneAddressAreLimited) {
    server::Settings s;
    s.max_per_address = 4;
    ASSERT_NO_FATAL_FAILURE(start(s));
    std::vector<std::unique_ptr<HttpClient>> kept;
    for (int i = 0; i < 4; ++i) {
        kept.push_back(std::make_unique<HttpClient>(port(), "127.0.0.5"));
        ASSERT_EQ(kept.back()->get(kVersion).status, 200) << i;
    }
    HttpClient fifth(port(), "127.0.0.5", 2000);
    EXPECT_EQ(fifth.get(kVersion).status, 0) << "one more from the same address is turned away";
    HttpClient other(port(), "127.0.0.6");
    EXPECT_EQ(other.get(kVersion).status, 200) << "another address is served";
    kept.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server sees the close
    EXPECT_EQ(fifth.get(kVersion).status, 200) << "a freed place is taken again";
}

TEST_F(ServerHttp, StoppingAnswersTheWritesUnderWay) {
    ASSERT_NO_FATAL_FAILURE(start({}));
    constexpr int kClients = 32;
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            HttpClient c(port(), "127.0.2." + std::to_string(1 + i));
            for (int k = 0; k < 20; ++k) {
                if (c.get(login_target("p" + std::to_string(i))).status == 0) return;
                answered.fetch_add(1);
            }
        });
    }
    while (answered.load() < kClients) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    srv().stop();  // with logins set aside for their commits: each is answered before the end
    for (auto& t : threads) t.join();
    EXPECT_FALSE(srv().running());
}

}  // namespace
