/*
 * Registers the game's settings and their defaults with the engine during static initialisation,
 * then reads them back from the running application's settings. A reader finds its value by the
 * key string alone, so a key renamed in the table must be renamed in its reader too, and the
 * getter must suit the type of the declared default. Declaring needs no application, but the
 * readers do, because they go through engine::app().
 */
#include "game/core/game_settings.hpp"

#include "engine/engine.hpp"

namespace game::settings {

namespace {
using V = engine::Settings::Value;
// Declared before main, so every Settings (the game's, a test's) knows them.
[[maybe_unused]] const bool kDeclared = engine::Settings::declare({
    {"server_address", V(std::string()), "game server base address (empty: the built-in server on loopback)"},
    {"store_link", V(std::string("https://store.idlefire.example/app")), "store page of the game"},
    {"community_link", V(std::string("https://community.idlefire.example/")), "players' community page"},
    {"messenger_link", V(std::string("https://talk.idlefire.example/channel")), "messenger channel"},
    {"support_email", V(std::string("support@idlefire.example")), "support e-mail address"},
    {"test_nickname", V(std::string("테스트")), "nickname of the development sign-in"},
    {"version_code", V(std::int64_t(315)), "version code of this build"},
    {"upload_cooldown", V(3.0), "seconds between two requested uploads"},
    {"upload_period", V(120.0), "seconds between automatic uploads"},
    {"pc_test", V(false), "development sign-in path"},
});

// The application is asked again at each call and no reference is cached.
const engine::Settings& s() { return engine::app().settings; }
}  // namespace

std::string server_address() { return s().get_string("server_address"); }
std::string store_link() { return s().get_string("store_link"); }
std::string community_link() { return s().get_string("community_link"); }
std::string messenger_link() { return s().get_string("messenger_link"); }
std::string support_email() { return s().get_string("support_email"); }
std::string test_nickname() { return s().get_string("test_nickname"); }
// Declared as a 64-bit integer and narrowed here, so a configured value has to fit an int to
// arrive unchanged.
int version_code() { return static_cast<int>(s().get_int("version_code")); }
double upload_cooldown() { return s().get_double("upload_cooldown"); }
double upload_period() { return s().get_double("upload_period"); }
bool pc_test() { return s().get_bool("pc_test"); }

}  // namespace game::settings
