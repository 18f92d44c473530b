#pragma once
// The game's own settings (on top of the engine's): the server, the links, the build's version
// code, the upload periods and the development sign-in. Read them through these functions, so
// the declarations are always linked in with their readers.
#include <cstdint>
#include <string>

namespace game::settings {

std::string server_address();  // empty: the built-in server on loopback
std::string store_link();
std::string community_link();
std::string messenger_link();
std::string support_email();
std::string test_nickname();
int version_code();
double upload_cooldown();  // seconds between two requested uploads
double upload_period();    // seconds between automatic uploads
bool pc_test();

}  // namespace game::settings
