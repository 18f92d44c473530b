#pragma once
// The first-run defaults: the groups of keys the title scene writes into a store that lacks them,
// each guarded by one key, in the order they are written. The server's new account starts from
// the same values (login_record's fresh_install_values).
//
// Three rules of the first run are not values and stay with the writer (initData): the gold-stat
// levels 8 and 9 raised from 0 at every start, "dun_auto_cnt" copied from "dun_ticket" while it is
// missing, and "stage"/"substage" from "step" at every start.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/keys/all.hpp"

namespace rules {

// A value as the store keeps it; a big integer as its decimal text.
using StoredValue = std::variant<std::int32_t, std::uint64_t, std::string>;

struct Default {
    keys::AnyKey key;
    StoredValue value;
};

// Each a value of its key's type.
Default value(const keys::Key<std::int32_t>& k, std::int32_t v);
Default value(const keys::Key<std::uint64_t>& k, std::uint64_t v);
Default value(const keys::Key<std::string>& k, std::string v);
Default value(const keys::Key<engine::BigInt>& k, const engine::BigInt& v);

struct DefaultGroup {
    keys::AnyKey guard;  // the group is written only while this key is missing
    std::vector<Default> writes;
};

const std::vector<DefaultGroup>& first_run_defaults();

// The value as text, as the login record and the server's account carry it.
std::string value_text(const StoredValue& v);

}  // namespace rules
