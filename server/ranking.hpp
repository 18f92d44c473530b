#pragma once
// The ranking row shared by the own rank and the ranking list: fields joined by "[comma**]":
// rank, nickname, step, kills in the step, the equipped helmet, vest, gun and glove (grade - 1,
// joined by ",").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.hpp"

namespace server {

inline constexpr std::string_view kCommaSeparator = "[comma**]";
inline constexpr std::string_view kLineSeparator = "[line**]";

// The keys of the account a row reads besides its columns.
const std::vector<std::string>& rank_row_keys();

std::string compose_rank_row(std::int64_t rank, const Account& account, const Values& values);

}  // namespace server
