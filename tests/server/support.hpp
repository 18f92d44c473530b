#pragma once
// Helpers of the server tests: a temporary folder, the game's escaping of query values, and a
// loopback client.
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/md5.hpp"
#include "support/temp_dir.hpp"

namespace server_test {

using test_support::TempDir;

// The game's rule: every byte outside A-Z, a-z, 0-9, "-", ".", "_", "~" as "%" + two upper-case digits.
inline std::string escape(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

using Pairs = std::initializer_list<std::pair<std::string, std::string>>;

inline std::string target(const std::string& script, Pairs pairs) {
    std::string out = "/zelk/" + script;
    char sep = '?';
    for (const auto& [k, v] : pairs) {
        out += sep;
        out += k + "=" + escape(v);
        sep = '&';
    }
    return out;
}

inline std::string login_target(const std::string& gid, const std::string& ruby = "0",
                                const std::string& device = "device-1") {
    return target("zelk_login_ver30_v8.php",
                  {{"gid", gid}, {"ruby", ruby}, {"Key", engine::md5_hex(ruby + gid)}, {"Key2", device}});
}

inline std::string rank_target(const std::string& gid, const std::string& ruby = "0") {
    return target("zelk_my_rank.php", {{"gid", gid}, {"ruby", ruby}, {"Key", engine::md5_hex(ruby + gid)}});
}

inline std::string nickname_target(const std::string& gid, const std::string& nickname) {
    return target("zelk_nickname.php",
                  {{"Key", engine::md5_hex(gid + nickname)}, {"gid", gid}, {"nickname", nickname}});
}

struct Got {
    int status = 0;  // 0: no HTTP reply
    std::string body;
};

inline Got get(httplib::Client& client, const std::string& path) {
    auto res = client.Get(path.c_str());
    if (!res) return {};
    return {res->status, res->body};
}

inline Got get(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    return get(client, path);
}

}  // namespace server_test
