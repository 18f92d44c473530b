#pragma once
// The title scene as the game builds it, on the fake transport: replies are scripted per script,
// the sign-in stand-in answers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/make_nickname.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/scenes.hpp"
#include "server/query.hpp"
#include "common/account/login_record.hpp"

namespace title_test {

using Fake = engine::FakeHttpTransport;

inline const char* kVersion = "chk_version.php";
inline const char* kLogin = "zelk_login_ver30_v8.php";
inline const char* kRank = "zelk_my_rank.php";
inline const char* kNickname = "zelk_nickname.php";

// The fixture account as the server composes it.
inline std::string fixture_reply() {
    auto r = rules::compose_login_record(rules::login_fixture_values(), 0);
    return r ? *r : std::string();
}

// `reply` with field i ("."-separated) replaced.
inline std::string with_field(const std::string& reply, std::size_t i, const std::string& text) {
    auto fields = rules::split(reply, ".");
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k) out += ".";
        out += k == i ? text : std::string(fields[k]);
    }
    return out;
}

inline std::string rank_reply(int rank, int step, int total) {
    return std::to_string(rank) + "[comma**]테스트용사[comma**]" + std::to_string(step) +
           "[comma**]0[comma**]0[comma**]" + std::to_string(total);
}

// The decoded value of `key` in a request address.
inline std::string query_value(const std::string& url, const std::string& key) {
    auto q = url.find('?');
    if (q == std::string::npos) return {};
    auto parsed = server::parse_query(url.substr(q + 1));
    return parsed ? parsed->value(key) : std::string();
}

// One run of the title scene.
struct Title {
    engine::Engine eng;
    Fake& http = *eng.fake_http();

    Title() {
        game::data::ensure_tables();
        game::register_scenes(eng);
    }

    // The usual server: current version, the fixture account, rank 5 of 100.
    void script_server() {
        http.reply_always(kVersion, Fake::body("315,0,,"));
        http.reply_always(kLogin, Fake::body(fixture_reply()));
        http.reply_always(kRank, Fake::body(rank_reply(5, 137, 100)));
    }

    void start() {
        eng.scenes.load("StartScene");
        eng.advance(0.1);
    }

    game::gps_login& login() { return *game::gps_login::Instance(); }
    game::make_nickname& nick() { return *game::make_nickname::Instance(); }
    engine::GameObject* find(const std::string& path) { return eng.scenes.find("Canvas/" + path); }
    bool shown(const std::string& path) {
        auto* o = find(path);
        return o && o->visible();
    }
    std::string text(const std::string& path) {
        auto* o = find(path);
        return o && o->text() ? o->text()->text : std::string("<no text>");
    }
    bool press(const std::string& path) { return eng.input.press("Canvas/" + path); }
    std::size_t sent(const char* script) const { return http.requests_to(script).size(); }
};

struct StartScene : ::testing::Test, Title {};

}  // namespace title_test
