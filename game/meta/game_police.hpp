#pragma once
// Player reports from the chat: the player picks one of the nicknames of the chat window's last
// rows, writes a complaint and sends it; the server files it for an operator. A second window
// shows the chat's sanctions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace game {

class game_police : public engine::Component, public engine::Single<game_police> {
public:
    static constexpr int kRows = 30;
    static constexpr float kRowHeight = 90;
    static constexpr std::string_view kPickFirst = "신고 대상자를 선택하세요.";
    static constexpr std::string_view kWriteFirst = "신고 내용을 작성하세요.";
    static constexpr std::string_view kFiled = "접수 되었습니다.";

    // The nicknames of the chat window's last rows, oldest first, joined by ","; the chat writes it.
    std::string str_usr_chat_list;
    std::vector<std::string> arr_usr_char_list;  // the names offered, each once
    // The rows of the name list: child 0's child 0 is the name, child 1 the select button.
    std::vector<engine::GameObject*> grp_usr_char_list;
    engine::GameObject* window = nullptr;
    engine::GameObject* window_char_list = nullptr;
    engine::GameObject* window_chat_contents = nullptr;
    engine::GameObject* window_ben_list = nullptr;
    engine::GameObject* txt_usrNick = nullptr;
    engine::GameObject* txt_message = nullptr;  // the complaint's input field
    bool selected = false;

    static game_police& create(engine::GameObject& parent);

    // Wires each row's select button to its row.
    void start() override;

    void openWin();
    void closeWin();
    void open_chat_list_Win();
    void close_chat_list_Win();
    void open_ban_list_Win();
    void close_ban_list_Win();
    void select_usr(int idx);
    void select_usr_list();
    void send_message();

private:
    engine::Routine report(std::string complaint, std::string nickname);
};

}  // namespace game
