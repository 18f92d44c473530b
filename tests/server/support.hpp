#pragma once
// Helpers of the server tests: a temporary folder, the game's requests and a loopback client.
#include <string>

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

}  // namespace server_test
