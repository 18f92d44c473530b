#pragma once
// The chat's and the reports' scripts: "zelk_chatting_refreshChk.php" (the id of the newest line
// of the room this account last fetched), "zelk_chatting_control2.php" (a room's newest 1 to 30
// lines, newest first), "zelk_insert_chatting2.php" (a line, in the session of its sender) and
// "zelk_send_police.php" (a report, filed for an operator).
//
// A line's sender, rank and grade come from the account and the server's own ranking, never from
// the request; the server applies the game's filter again, its room gates by its own record of
// the step, and the chat block of its record. A line is data: it is stored and sent back as it
// came, bound into the statements and never inside a separator of the reply.
#include <cstdint>
#include <string>
#include <vector>

#include "server/routes.hpp"

namespace server {

// Lines a room keeps; older ones go as new ones come.
inline constexpr int kChatLinesKept = 300;

// A row of the fetch reply: id, room, nickname, message, two empty fields, rank, grade and the
// local time "yyyy-MM-dd HH:mm:ss", joined by "[rowdivide]".
std::string compose_chat_row(const ChatLine& line);
std::string chat_time_text(std::int64_t at);

void register_chat_scripts(Routes& routes);

}  // namespace server
