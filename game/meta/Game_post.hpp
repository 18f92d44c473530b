#pragma once
// The mailbox: the mails the server keeps for the account, each one amount of one currency
// (rubies, gold, dungeon tickets, mileage) for a limited time. At most 20 are listed with their
// remaining time and claimed one at a time; the list loads when the main scene starts and again
// every 121 seconds, and the mailbox badge is lit while mail waits.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/task.hpp"

namespace game {

class Reply;

namespace ui {
class List;
}

class Game_post : public engine::Component, public engine::Single<Game_post> {
public:
    static constexpr int kRows = 20;
    static constexpr int kKinds = 4;

    engine::GameObject* win_post = nullptr;
    std::array<engine::GameObject*, kRows> item_grp{}, post_item{}, post_contents{}, post_time{};
    std::array<std::string, kKinds> item_img = {"ruby", "gold", "ticket_dun", "icon_mile"};
    engine::GameObject* txt_post_count = nullptr;
    int int_post_count = 0;
    std::array<std::string, kKinds> item_str_idx{};
    ui::List* scrollbar = nullptr;
    std::array<std::int64_t, kRows> num_idx{};
    std::array<engine::RoutineId, kRows> post_timer{};
    bool isReceving = false;
    float autoLoadPostTime = 120;
    float currentTime = 0;

    static Game_post& create(engine::GameObject& parent);

    void start() override;

    void openWindow();
    void closeWindow();
    void rceiveItem(int idx);
    // Stops the rows' countdowns and claims the waiting mails one after another.
    void rceiveItemAll();

    // One mail row of a list reply.
    struct Mail {
        std::string title;
        int kind = 0;
        std::string amount;
        std::int64_t seconds = 0;  // end minus start
        std::int64_t number = 0;
    };
    struct Listing {
        int count = 0;
        std::vector<Mail> rows;  // in the order shown: the server's last row first
    };
    // A list reply taken whole, or nothing when any part breaks the grammar.
    static std::optional<Listing> parse(const Reply& reply);
    // "hh:mm:ss" of a number of seconds.
    static std::string countdown_text(std::int64_t seconds);

private:
    engine::Routine list_request();
    engine::Routine reload_timer();
    engine::Routine countdown(int row, std::int64_t seconds);
    engine::Routine claim(int idx);
    engine::Routine claim_all();
    void start_list();
    void stop_timers();
    void remove_row(int idx);
    void set_count(int n);
};

}  // namespace game
