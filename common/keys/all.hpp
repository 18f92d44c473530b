#pragma once
// Every key table, and the lookups across them.
#include <optional>
#include <string_view>

#include "common/keys/account.hpp"
#include "common/keys/battle.hpp"
#include "common/keys/collection.hpp"
#include "common/keys/growth.hpp"
#include "common/keys/items.hpp"
#include "common/keys/meta.hpp"
#include "common/keys/modes.hpp"
#include "common/keys/shop.hpp"

namespace keys {

// visit(table title, declared name, key) for every key of every table, each number of a family's
// range included.
template <class F>
constexpr void each_key(F&& visit) {
    auto table = [&](auto tag) {
        using Table = decltype(tag);
        Table::each([&](std::string_view declared, const AnyKey& k) { visit(Table::title, declared, k); });
    };
    table(account_table{});
    table(battle_table{});
    table(items_table{});
    table(growth_table{});
    table(collection_table{});
    table(modes_table{});
    table(meta_table{});
    table(shop_table{});
}

// The type of the declared key spelled so, if a table declares one.
constexpr std::optional<Type> type_spelled(std::string_view spelling) {
    std::optional<Type> t;
    (void)((t = account_table::type_spelled(spelling)) || (t = battle_table::type_spelled(spelling)) ||
           (t = items_table::type_spelled(spelling)) || (t = growth_table::type_spelled(spelling)) ||
           (t = collection_table::type_spelled(spelling)) || (t = modes_table::type_spelled(spelling)) ||
           (t = meta_table::type_spelled(spelling)) || (t = shop_table::type_spelled(spelling)));
    return t;
}

// The key spelled so, for code that lists keys by their spelling: a spelling no table declares
// with type T does not compile.
template <Storable T, std::size_t N>
consteval Key<T> declared(const char (&spelling)[N]) {
    if (type_spelled(std::string_view(spelling, N - 1)) != type_of<T>)
        throw "no table declares this key with this type";
    return Key<T>(spelling);
}

}  // namespace keys
