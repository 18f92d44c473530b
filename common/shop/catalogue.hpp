#pragma once
// What the shop sells, shared by the game and the server: the 39 store products with the route of
// their record and their amounts, the period packages' limits, the ruby ticket shop and the
// mileage exchange. The game shows and sends these figures; the server grants by them (and by
// its copy of the package table), never by what a request claims.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/keys/key.hpp"

namespace game::shop {

enum class Route : std::uint8_t {
    ruby_pack,  // rubies granted on the device at once, recorded with "add_ruby4.php"
    one_time,   // starter and ad-buff levels, "buy_inapp_item_ver4.php", granted on "ok"
    step,       // the 21 step packages, "buy_inapp_item_ver4.php", granted on "ok"
    period,     // weekly and monthly packages and the nickname ticket, "buy_pack_period_ver9.php"
};

struct Product {
    std::string_view name;   // the store's product name
    Route route;
    int button;              // the shop's buyItem index
    int number;              // package_num (one-time, step) or pack_num (period); 0 for a ruby pack
    int ruby = 0;            // ruby pack: added; one-time: add_ruby; period: add_ruby
    int mile = 0;            // ruby pack: added; one-time: add_mile
    int dun_ticket = 0;      // period: add_dun_ticket
    int rullet_ticket = 0;   // period: add_rullet_ticket
    std::string_view price;  // the stand-in store's price text
};

inline constexpr int kStepPackages = 21;
inline constexpr int kProducts = 39;

const std::array<Product, kProducts>& products();
// By exact name; null for a name the shop does not sell.
const Product* product(std::string_view name);
// The step package of index 0 to 20 (package_num index + 3); null outside.
const Product* step_product(int index);
// The one-time or step product of a package_num; null for any other number.
const Product* package_product(int package_num);
// The period product of a pack_num 1 to 7; null outside.
const Product* period_product(int pack_num);

// The period packages 1 to 6 in the order of the counter reply.
struct PeriodPack {
    int pack_num;
    keys::Key<std::int32_t> counter;
    int limit;
    bool weekly;  // resets each Monday; else on the 1st of the month
    std::string_view lock_text;
};
const std::array<PeriodPack, 6>& period_packs();
// Pack 7, the nickname ticket.
inline constexpr int kNickTicketPack = 7;

// What "주간 성장 패키지" (pack 6) gives, by the server's word: the reply's fields 1, 3, 4, 5.
struct GrowthPack {
    int jr_ticket = 50;
    int enhence_stone = 500;
    int spl_enhence_stone = 20;
    int enhence_pieace = 100;
};
inline constexpr GrowthPack kGrowthPack{};

// The ticket shop, kinds 1 to 10 (buyTicket index + 1).
struct TicketKind {
    int kind;
    std::string_view title;
    std::string_view question;
    std::string_view price_line;  // weekday kinds go on with today's count and "장"
    int rubies;
    int tickets;      // dungeon or weekday tickets sold; 0 for the ability reset
    int count_bound;  // weekday kinds: "week_dun_buy_cnt" must be below it; 0 for none
    bool weekday;
    bool ability_reset;
};
inline constexpr int kTicketKinds = 10;
const std::array<TicketKind, kTicketKinds>& ticket_kinds();
const TicketKind* ticket_kind(int kind);  // 1 to 10
inline constexpr int kWeekdayTicketsPerDay = 45;

// The mileage exchange, by useMile index 0 to 5. Costs differ, so a cost names its exchange.
enum class Goods : std::uint8_t { ruby, jr_ticket, rullet_ticket };
struct MileExchange {
    int cost;
    Goods goods;
    int amount;
    std::string_view message;
};
const std::array<MileExchange, 6>& mile_exchanges();
std::optional<int> mile_exchange_of_cost(int cost);

}  // namespace game::shop
