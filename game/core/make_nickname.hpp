#pragma once
// The first nickname: the nickname window of the title scene, its message window and its own
// no-internet window. An entry is trimmed and checked on the device (banned words, length,
// characters) before it goes to the server, which answers whether the name is free.
#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace game {

class make_nickname : public engine::Component, public engine::Single<make_nickname> {
public:
    static constexpr std::string_view kBannedText =
        "사용하실 수 없는 닉네임입니다.\n비속어를 사용하실 경우 게임 이용이 불가할 수 있습니다.";
    static constexpr std::string_view kEmptyText = "닉네임을 입력해 주세요.";
    static constexpr std::string_view kTooLongText = "11글자 이상은 사용하실 수 없습니다.";
    static constexpr std::string_view kBadCharText =
        "사용하실 수 없는 문자가 포함되어 있습니다.\n(한글, 영어, 숫자만 가능)";
    static constexpr std::string_view kTakenText = "이미 사용 중인 닉네임입니다.";
    static constexpr std::string_view kInetText = "인터넷 연결을 확인하세요.";

    engine::GameObject* win_make_nickname = nullptr;
    engine::GameObject* win_err_nickname = nullptr;
    engine::GameObject* txt_err_nickname = nullptr;
    engine::GameObject* txt_field = nullptr;     // the entry field
    engine::GameObject* txt_nickname = nullptr;  // the entered text as shown
    engine::GameObject* win_reaccess = nullptr;
    engine::GameObject* win_alert_inet_Message = nullptr;
    engine::GameObject* txt_alert_inet_Message = nullptr;
    bool hasNickname = false;
    std::string inputText;

    static make_nickname& create(engine::GameObject& parent);

    // Opens the nickname window (the login and the terms' agree button do).
    void open_window();

    void bt_make_nickname();
    void show_nicknameMessage(std::string_view text);
    void bt_err_nickname();
    int chkInternet();
    void showMessage_inet(std::string_view text);
    void closeMessage_inet();

    // Leading and trailing white space off, as the entry is checked and sent.
    static std::string trim(std::string_view text);

private:
    engine::Routine getDupliNickname();
};

}  // namespace game
