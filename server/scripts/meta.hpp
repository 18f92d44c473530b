#pragma once
// The scripts of the main screen's meta features: the stage ranking.
#include <string>

#include "server/query.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

// "zelk_rank2.php": the asking account's row with the number of ranked players, then the first
// 100 accounts by step, rows joined by "[line**]".
std::string stage_ranking(const Query& q, Store& store);

void register_meta_scripts(Routes& routes);

}  // namespace server
