#pragma once
// Daily attendance: two tracks of 28 days, the regular one and the new-player one, each claimed
// once a calendar day. The server decides the day and the rubies; the table's amounts under the
// days are a preview. The stored date of the last answered claim is only the local guard: a press
// on the same local day is refused without a request.
#include <array>
#include <string>

#include "common/data/loader.hpp"
#include "engine/component.hpp"

namespace game {

class game_attend : public engine::Component, public engine::Single<game_attend> {
public:
    static constexpr int kDays = 28;

    explicit game_attend(const data::exl_attend_rwd* table = &data::tables().exl_attend_rwd) : exl_att(table) {}

    engine::GameObject* window_att = nullptr;
    std::array<engine::GameObject*, kDays> attend_complete{}, attend_complete2{};
    std::array<engine::GameObject*, kDays> txt_rwd{}, txt_rwd2{};
    const data::exl_attend_rwd* exl_att;
    engine::GameObject* win_alert = nullptr;
    engine::GameObject* txt_alert = nullptr;

    static game_attend& create(engine::GameObject& parent);

    void start() override;

    void openWindow();
    void closeWindow();
    void getRwd();
    void getRwd2();
    void closeRwdWin();
    void setCompleteImg();
    void setCompleteImg2();
    void setAttrwd();
    void setAttrwd2();

    // The attendance badge: lit while a track can still be claimed today.
    void refresh_badge();

    // A table amount as a plain decimal number: 100 shows "100", 12.5 "12.5".
    static std::string plain_number(double v);

private:
    // Track 1 regular, 2 new-player.
    void claim(int track);
    engine::Routine claim_request(int track);
    // Lights the badge again when the day changes while the game is open.
    engine::Routine midnight_watch();
};

}  // namespace game
