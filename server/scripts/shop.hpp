#pragma once
// The shop's scripts. The three purchase records ("add_ruby4.php", "buy_inapp_item_ver4.php",
// "buy_pack_period_ver9.php") count only with a receipt the store signed for that product and
// price (the receipt key is a setting shared with the store); each receipt is used once: a record
// sent again gets its first reply and is granted nothing more. Amounts, prices, order and period
// limits come from the shared catalogue and the server's own tables and record, never from the
// query. The ticket shop ("buy_dun_ticket_ver6.php") and the mileage exchange ("use_mile_v2.php")
// spend from the ledger; the period counters ("buy_pack_dateChk_ver3_3.php") and the nickname
// ticket ("chk_nick_buy.php") are read from the record by the server's calendar. Weekday tickets
// are the weekday dungeon's own: a sale goes by its day (week_new_day) and adds to the tickets
// its entry spends.
#include <cstdint>
#include <functional>

#include "server/routes.hpp"
#include "server/settings.hpp"

namespace server {

// The server's calendar is Korean time (UTC+9): weeks start on Monday, months on the 1st, days at
// midnight. Each gives the start of the period holding `now`, in seconds since the epoch.
std::int64_t week_start(std::int64_t now);
std::int64_t month_start(std::int64_t now);
std::int64_t day_number(std::int64_t now);

// `clock`: seconds since the epoch; empty: the system clock.
void register_shop_scripts(Routes& routes, const Settings& settings, std::function<std::int64_t()> clock = {});

}  // namespace server
