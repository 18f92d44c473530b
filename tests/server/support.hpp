#pragma once
// Helpers of the server tests: a temporary folder, the game's requests and a loopback client.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/data/loader.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"
#include "support/game_requests.hpp"
#include "support/http_client.hpp"
#include "support/temp_dir.hpp"

namespace server_test {

using namespace test_support;

using Got = test_support::HttpReply;

inline Got get(int port, const std::string& path) {
    HttpClient client(port);
    return client.get(path);
}

// A script's test: the game's tables, a store in a temporary folder and the routes a test
// registers, answered without HTTP.
class ScriptTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<server::Store> store;
    server::Routes routes;
    server::Counters counters;

    void open_store() {
        ASSERT_FALSE(game::data::ensure_tables());
        std::string error;
        store = server::Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
    }
    std::string run(const std::string& target) { return server::dispatch(routes, *store, counters, target).body; }
};

}  // namespace server_test
