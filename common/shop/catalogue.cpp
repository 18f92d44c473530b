/*
 * Holds the shop's figures as fixed tables and answers lookups into them by name, number, index or
 * cost. Small builders bring each route's sale into the same Product shape, with 0 in the amounts
 * that route does not carry. Package and period numbers overlap, so the lookups filter by route
 * before they compare numbers. Pointers and references given out lead into the tables themselves
 * and stay valid for the whole run. A miss comes back as null or nullopt and has to be tested
 * before use.
 */
#include "common/shop/catalogue.hpp"

#include "common/keys/shop.hpp"

namespace game::shop {

namespace {

// The number stays 0, as a ruby pack has no package number; such a row is reached by name or by
// walking products(), not through the number lookups.
constexpr Product ruby(std::string_view name, int button, int rubies, int mile, std::string_view price) {
    return Product{name, Route::ruby_pack, button, 0, rubies, mile, 0, 0, price};
}
constexpr Product once(std::string_view name, int button, int num, int rubies, int mile, std::string_view price) {
    return Product{name, Route::one_time, button, num, rubies, mile, 0, 0, price};
}
// Every step row shares button 8, so the button alone does not tell which step is meant. Numbers 1
// and 2 are taken by one-time rows, hence the offset: index 0 becomes 3 and index 20 becomes 23,
// and the other one-time rows go on from 24.
constexpr Product step(std::string_view name, int index, std::string_view price) {
    return Product{name, Route::step, 8, index + 3, 0, 0, 0, 0, price};
}
// The three amounts are neighbouring ints, so a swapped pair still compiles. 60000, 75, 60 means
// 60000 rubies, 75 dun_ticket and 60 rullet_ticket.
constexpr Product period(std::string_view name, int button, int num, int rubies, int dun, int rullet,
                         std::string_view price) {
    return Product{name, Route::period, button, num, rubies, 0, dun, rullet, price};
}

// Step prices follow the package table's "price" column.
constexpr std::array<Product, kProducts> kTable = {{
    ruby("루비 200개", 0, 1040, 0, "1200원"),
    ruby("루비 1000개", 1, 5200, 0, "5500원"),
    ruby("루비 2000개", 2, 10400, 0, "11000원"),
    ruby("루비 10000개", 3, 52000, 200, "55000원"),
    ruby("루비 20000개", 4, 108000, 400, "110000원"),
    once("스타터 패키지", 6, 1, 2000, 50, "3300원"),
    once("스타터 패키지2", 15, 24, 6000, 100, "11000원"),
    once("스타터 패키지3", 16, 25, 10000, 150, "22000원"),
    once("광고버프 무제한", 7, 2, 0, 50, "5500원"),
    once("광고버프 무제한2", 17, 26, 0, 100, "33000원"),
    once("광고버프 무제한3", 19, 27, 0, 200, "110000원"),
    step("뉴비 패키지1", 0, "3300원"),
    step("뉴비 패키지2", 1, "3300원"),
    step("뉴비 패키지3", 2, "3300원"),
    step("초급 패키지1", 3, "5500원"),
    step("초급 패키지2", 4, "5500원"),
    step("초급 패키지3", 5, "5500원"),
    step("중급 패키지1", 6, "11000원"),
    step("중급 패키지2", 7, "11000원"),
    step("중급 패키지3", 8, "11000원"),
    step("중급 패키지4", 9, "11000원"),
    step("중급 패키지5", 10, "11000원"),
    step("고급 패키지1", 11, "33000원"),
    step("고급 패키지2", 12, "33000원"),
    step("고급 패키지3", 13, "33000원"),
    step("고급 패키지4", 14, "33000원"),
    step("고급 패키지5", 15, "33000원"),
    step("숙련 패키지1", 16, "55000원"),
    step("숙련 패키지2", 17, "55000원"),
    step("숙련 패키지3", 18, "55000원"),
    step("숙련 패키지4", 19, "55000원"),
    step("숙련 패키지5", 20, "55000원"),
    period("주간 혜자패키지", 9, 1, 60000, 75, 60, "33000원"),
    period("월간 스페셜패키지", 10, 2, 180000, 260, 200, "110000원"),
    period("주간 소과금패키지", 11, 3, 40000, 0, 70, "22000원"),
    period("월간 혜자 패키지", 12, 4, 96000, 0, 210, "55000원"),
    period("월간 소과금 패키지", 13, 5, 24000, 40, 40, "11000원"),
    period("주간 성장 패키지", 14, 6, 0, 0, 0, "22000원"),
    period("닉네임 변경권", 18, 7, 0, 0, 0, "3300원"),
}};

// Each pack_num matches the number of a Route::period row in kTable, which holds the price and
// amounts; a change of numbering has to be made in both. Number 7 has a product row but no counter
// or limit here.
const std::array<PeriodPack, 6> kPeriods = {{
    {1, keys::package_week1, 1, true, "매주 월요일 초기화"},
    {2, keys::package_month1, 5, false, "매달 1일 초기화"},
    {3, keys::package_week2, 1, true, "매주 월요일 초기화"},
    {4, keys::package_month2, 3, false, "매달 1일 초기화"},
    {5, keys::package_month3, 1, false, "매달 1일 초기화"},
    {6, keys::package_week3, 2, true, "매주 월요일 초기화"},
}};

constexpr std::string_view kDunTitle = "던전 티켓 구매";
constexpr std::string_view kWeekTitle = "요일던전 티켓 구매";
// Row order matters, because ticket_kind finds kind k at index k - 1. The ruby cost stands both in
// the price line and in the number after it, so change them together. A weekday bound is 45 -
// tickets + 1: for 5 tickets it is 41, so a count of 40 passes and ends at exactly 45, while 41 is
// refused.
constexpr std::array<TicketKind, kTicketKinds> kTickets = {{
    {1, kDunTitle, "던전 티켓 1장을\n구매하시겠습니까?", "(루비 100개 차감)", 100, 1, 0, false, false},
    {2, kDunTitle, "던전 티켓 5장을\n구매하시겠습니까?", "(루비 500개 차감)", 500, 5, 0, false, false},
    {3, kDunTitle, "던전 티켓 11장을\n구매하시겠습니까?", "(루비 1,000개 차감)", 1000, 11, 0, false, false},
    {4, kDunTitle, "던전 티켓 110장을\n구매하시겠습니까?", "(루비 10,000개 차감)", 10000, 110, 0, false, false},
    {5, "어빌리티 초기화", "어빌리티 특수강화 초기화권을\n구매하시겠습니까?\n(구매 즉시 적용됩니다.)",
     "(루비 2,000개 차감)", 2000, 0, 0, false, true},
    {6, kWeekTitle, "요일던전 티켓 1장을\n구매하시겠습니까?\n<하루 구매 제한 개수 45장>",
     "(루비 1,300개 차감)\n→ 금일 구매 개수 : ", 1300, 1, 45, true, false},
    {7, kWeekTitle, "요일던전 티켓 5장을\n구매하시겠습니까?\n<하루 구매 제한 개수 45장>",
     "(루비 6,500개 차감)\n→ 금일 구매 개수 : ", 6500, 5, 41, true, false},
    {8, kWeekTitle, "요일던전 티켓 10장을\n구매하시겠습니까?\n<하루 구매 제한 개수 45장>",
     "(루비 13,000개 차감)\n→ 금일 구매 개수 : ", 13000, 10, 36, true, false},
    {9, kWeekTitle, "요일던전 티켓 45장을\n구매하시겠습니까?\n<하루 구매 제한 개수 45장>",
     "(루비 58,500개 차감)\n→ 금일 구매 개수 : ", 58500, 45, 1, true, false},
    {10, kDunTitle, "던전 티켓 550장을\n구매하시겠습니까?", "(루비 50,000개 차감)", 50000, 550, 0, false, false},
}};

// The position is the exchange's index, so reordering rows changes what an index buys. The message
// repeats the amount as text.
constexpr std::array<MileExchange, 6> kMiles = {{
    {500, Goods::ruby, 40000, "[알림]\n\n루비 40,000개\n구매완료"},
    {1000, Goods::ruby, 90000, "[알림]\n\n루비 90,000개\n구매완료"},
    {250, Goods::ruby, 15000, "[알림]\n\n루비 15,000개\n구매완료"},
    {100, Goods::jr_ticket, 55, "[알림]\n\n제련석 55개\n구매완료"},
    {10, Goods::rullet_ticket, 3, "[알림]\n\n룰렛티켓 3장\n구매완료"},
    {50, Goods::rullet_ticket, 20, "[알림]\n\n룰렛티켓 20장\n구매완료"},
}};

}  // namespace

const std::array<Product, kProducts>& products() { return kTable; }

// The match is byte for byte, spaces included: some package names have a space before the last
// word and others do not.
const Product* product(std::string_view name) {
    for (const Product& p : kTable)
        if (p.name == name) return &p;
    return nullptr;
}

// The range check keeps other routes out: without it index -1 would give number 2 and index 21
// number 24, both one-time products.
const Product* step_product(int index) {
    if (index < 0 || index >= kStepPackages) return nullptr;
    return package_product(index + 3);
}

// The route test is needed because period rows reuse low numbers: number 1 is a starter package
// here and a weekly package in period_product.
const Product* package_product(int package_num) {
    for (const Product& p : kTable)
        if ((p.route == Route::one_time || p.route == Route::step) && p.number == package_num) return &p;
    return nullptr;
}

const Product* period_product(int pack_num) {
    for (const Product& p : kTable)
        if (p.route == Route::period && p.number == pack_num) return &p;
    return nullptr;
}

const std::array<PeriodPack, 6>& period_packs() { return kPeriods; }

const std::array<TicketKind, kTicketKinds>& ticket_kinds() { return kTickets; }

const TicketKind* ticket_kind(int kind) {
    if (kind < 1 || kind > kTicketKinds) return nullptr;
    return &kTickets[static_cast<std::size_t>(kind - 1)];
}

const std::array<MileExchange, 6>& mile_exchanges() { return kMiles; }

// Returns the row's index, so cost 250 gives 2. The first match wins, which is why costs must stay
// distinct.
std::optional<int> mile_exchange_of_cost(int cost) {
    for (std::size_t i = 0; i < kMiles.size(); ++i)
        if (kMiles[i].cost == cost) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace game::shop
