#pragma once
// The scripts of the start-up road: version check, login, own rank, nickname creation.
#include <optional>
#include <string>

#include "server/routes.hpp"
#include "server/settings.hpp"

namespace server {

// Who a login record is written for. Another player (the duel's opponent) gets the same layout
// with the login code left empty: it is that account's session secret.
enum class RecordReader { owner, other_player };

// The account's 79-field login record; nullopt (with the reason) when a stored value does not fit.
std::optional<std::string> account_record(Tx& tx, const Account& account, RecordReader reader,
                                          std::string* error = nullptr);

void register_account_scripts(Routes& routes, const Settings& settings);

}  // namespace server
