#pragma once
// The global chat of the main screen: a one-line ticker of the newest line of the room shown, a
// window of its last 30 lines, three rooms, and sending through the room gates and the word
// filter. The server keeps the lines; once a whole second the game asks for the newest line's id
// and fetches lines only when it differs from the one the window showed last (the ticker, which
// never stores the id, fetches its one line at every poll while a newer line stands). Turning the
// chat off stops the polling; the low-power screen and the bottom tabs close it.
//
//   if (auto* chat = chatting_controler::Instance(); chat && chat->isChatingShow()) chat->show_chatting();
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/device.hpp"

namespace game {

class Reply;

class chatting_controler : public engine::Component, public engine::Single<chatting_controler> {
public:
    static constexpr int kSlots = 30;

    // Alerts of the send gates.
    static constexpr std::string_view kRoomClosed =
        "죄송합니다.\n\n스테이지 2-50 클리어 시\n채팅이 가능합니다.\n(초보/질문 채팅방은 1-30 클리어 시 가능)";
    static constexpr std::string_view kBeginnerRoomClosed = "죄송합니다.\n\n스테이지 1-35 클리어 시\n채팅이 가능합니다.";
    static constexpr std::string_view kEmpty = "내용을 입력하세요.";
    static constexpr std::string_view kWarned =
        "욕설 및 채팅창 분위기를 흐리는 채팅은 사전 경고 없이 채팅이 정지됩니다.";
    static constexpr std::string_view kForbidden = "전송할 수 없는 텍스트가 포함되어 있습니다.";
    static constexpr std::string_view kBarred = "비정상적인 이용으로\n채팅이 차단되었습니다.";

    engine::GameObject* bt_chatting_open = nullptr;      // shown while the chat is off
    engine::GameObject* bt_chatting_close = nullptr;     // shown while it is on
    engine::GameObject* bt_chatting_win_open = nullptr;  // opens and closes the window; shown while on
    engine::GameObject* obj_chatting_bar = nullptr;      // the ticker
    engine::GameObject* win_chatting = nullptr;
    engine::GameObject* message = nullptr;               // the input field
    engine::GameObject* scrollbar = nullptr;             // the window's list (0 shows the newest)
    std::vector<engine::GameObject*> img_grade, txt_nick, txt_message, txt_time;  // the 30 slots
    engine::GameObject* img_one_line_grade = nullptr;
    engine::GameObject* txt_one_line_contents = nullptr;
    std::vector<std::string> spr_chat_bt = {"tab_on", "tab_off"};  // room tabs: chosen, not chosen
    std::vector<engine::GameObject*> bt_chat_tab;                  // the three room tabs

    bool isChatingOn = true;
    // The poll clock: real time on the device's clock, started with the component, never stopped.
    engine::Stopwatch sw;
    // The whole second of the stopwatch at the last poll.
    std::int64_t oriTime = -1;

    // The ticker with its buttons, laid over the foot of the battle field under `canvas`, and
    // the window over the tab area.
    static chatting_controler& create(engine::GameObject& canvas);

    chatting_controler();

    void start() override;

    // The window is shown; read by the bottom tabs.
    bool isChatingShow() const;

    // Buttons.
    void open_chatting_bt();
    void close_chatting_bt();
    // Shows the window when it is closed (at its newest line), hides it when it is shown.
    void show_chatting();
    void chat_tab_click(int idx);
    void sendMessage();

    // One poll: a refresh check when the stopwatch's whole second has moved on.
    void poll();
    // The wobble of a button.
    engine::Routine shake(engine::ObjectHandle obj);

    // One row of the fetch reply, read whole; nothing when a field breaks the grammar.
    struct Row {
        std::uint64_t id = 0;
        std::string nickname;
        std::string message;
        int rank = 0;
        int grade = 0;
        std::string time;  // "AM 00:30", "PM 13:05"
    };
    static std::optional<Row> parse_row(std::string_view text);
    // The rows of a window fetch, oldest first; bad rows left out, at most the newest 30.
    static std::vector<Row> parse_rows(std::string_view reply);
    // The lines as the window and the ticker write them; markup inside the player's texts is
    // neutralised, so only the game's own colours show.
    std::string nick_line(const Row& r) const;
    std::string ticker_line(const Row& r) const;

private:
    engine::Routine poll_clock();
    engine::Routine refresh_check();
    engine::Routine fetch();
    engine::Routine sendMessageCall(std::string text);
    void window_path(const Reply& reply);
    void ticker_path(const Reply& reply);
    void set_state(bool on);
    std::string grade_name(int grade) const;
};

}  // namespace game
