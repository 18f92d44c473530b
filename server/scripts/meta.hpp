#pragma once
// The scripts of the main screen's meta features: the stage ranking ("zelk_rank2.php": the asking
// account's row with the number of ranked players, then the first 100 accounts by step, rows
// joined by "[line**]").
#include <string>

#include "server/routes.hpp"

namespace server {

void register_meta_scripts(Routes& routes);

}  // namespace server
