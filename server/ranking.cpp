/*
 * Builds one ranking row as text from an account's columns and its stored values, in a fixed field
 * order.
 */
#include "server/ranking.hpp"

namespace server {

const std::vector<std::string>& rank_row_keys() {
    static const std::vector<std::string> keys = {"kills", "e_helmet", "e_jjokki", "e_gun", "e_hand"};
    return keys;
}

std::string compose_rank_row(std::int64_t rank, const Account& account, const Values& values) {
    // A key with no value reads as "0", so the row keeps its shape: with no equipment stored it
    // ends in "0,0,0,0".
    auto value = [&](const std::string& key) {
        auto it = values.find(key);
        return it == values.end() ? std::string("0") : it->second;
    };
    std::string sep(kCommaSeparator);
    return std::to_string(rank) + sep + account.nickname + sep + std::to_string(account.step) + sep +
           value("kills") + sep + value("e_helmet") + "," + value("e_jjokki") + "," + value("e_gun") + "," +
           value("e_hand");
}

}  // namespace server
