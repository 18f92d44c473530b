#pragma once
// A cache, for the current run, of the player's rank, rank grade and the ticket-drop bonus of
// the grade, the chat room shown and the device's identifier.
#include <string>

#include "engine/component.hpp"

namespace game {

class data_manager : public engine::Component, public engine::Single<data_manager> {
public:
    int rankDrop = 0;  // percent more ticket-drop chance from the rank grade
    int rank = 0;      // the player's rank
    int mark = 0;      // the player's rank grade, 0 to 19
    int chattab = 1;   // the chat room shown, 1 to 3
    std::string dei;   // the device's unique identifier

    // "rank" and "mark" from the preference store, the grade's drop bonus, the device id.
    void start() override;

    // Grades 10 to 19 give 5 x (mark - 9) percent (5 to 50); every other value gives 0.
    void setRankDrop(int mark);
};

}  // namespace game
