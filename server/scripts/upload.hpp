#pragma once
// The upload of the user state, "zelk_item_update_ver_s5.php": the whole account the game keeps,
// stored under the game's own key names so that the next login hands it back.
#include <optional>
#include <string>

#include "server/routes.hpp"
#include "server/settings.hpp"

namespace server {

// The values of an upload under the game's key names, in key order, every one checked against the range the
// game keeps it in and in its stored form; nullopt (with the reason, naming the query key) when
// one does not fit, so that nothing of it is stored. The signature's numbers are checked too.
// The ban ("black", "black_code") and the login code are not among the values: the server keeps
// those itself.
std::optional<ValueList> upload_values(const Query& query, std::string* error = nullptr);

void register_upload_scripts(Routes& routes, const Settings& settings);

}  // namespace server
