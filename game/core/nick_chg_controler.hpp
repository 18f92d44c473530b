#pragma once
// The nickname change of the main scene: a player holding a change ticket ("nickTicket") enters a
// new name, which is checked on the device by the same rule as a first nickname, confirmed as it
// was typed and sent trimmed; the server answers whether it is free and records it. A change
// uses up the ticket; a taken name keeps it.
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "game/core/make_nickname.hpp"

namespace game {

class nick_chg_controler : public engine::Component, public engine::Single<nick_chg_controler> {
public:
    static constexpr std::string_view kNoTicket = "닉네임 변경권을 소지하고 있지 않습니다.";
    static constexpr std::string_view kEnterName = "변경할 닉네임을 입력하세요.";
    static constexpr std::string_view kBanned = "사용하실 수 없는 닉네임입니다.";
    static constexpr std::string_view kChanged = "닉네임이 변경되었습니다.";
    static constexpr std::string_view kTaken = make_nickname::kTakenText;

    engine::GameObject* win_obj = nullptr;
    engine::GameObject* win_alert = nullptr;
    engine::GameObject* win_result = nullptr;
    engine::GameObject* txt_message = nullptr;  // the entry field
    engine::GameObject* txt_alert_message = nullptr;
    engine::GameObject* txt_result_message = nullptr;
    std::string inputText;  // the trimmed new nickname

    static nick_chg_controler& create(engine::GameObject& parent);

    void bt_open_win();
    void bt_open_close();
    void bt_chgNick();
    void bt_ok_chgNick();
    void bt_no_chgNick();
    void bt_ok_result_chgNick();
    void show_result_chgNick(std::string_view text);

private:
    engine::Routine getDupliNickname();
    std::string entered() const;
    void clear_entry();
};

}  // namespace game
