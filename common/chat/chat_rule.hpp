#pragma once
// The chat's rules shared by the game and the server: the rooms and the step each opens at, the
// two word lists of the send filter, the texts a line may not be, the row grammar of the fetch
// reply and the bounds of a line and of a report. Pure functions over UTF-8 text, so the server
// refuses exactly what the game never sends.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

inline constexpr int kChatRooms = 3;
// Rows the chat window shows; the fetch asks for 1 to this many.
inline constexpr int kChatWindowLines = 30;
// A line's length, in UTF-16 units as the phone's field counts (a Hangul syllable is one).
inline constexpr std::size_t kChatLineMaxLength = 80;
// A complaint's length, and the longest nickname a report may name.
inline constexpr std::size_t kReportMaxLength = 500;

// The fetch reply: rows joined by the first, the nine fields of a row by the second.
inline constexpr std::string_view kChatRowSeparator = "[BACKSLASH]";
inline constexpr std::string_view kChatFieldSeparator = "[rowdivide]";
inline constexpr std::size_t kChatRowFields = 9;

// The first step at which the player may write in `room` (1 and 2 from 100, the beginners' room 3
// from 35); 0 for a room that does not exist.
int chat_room_opens_at(int room);
bool chat_room_open(int room, int step);

struct ChatWord {
    std::string text;
    bool whole = false;  // matches only as the whole line; else anywhere in it
};
// The words that drop a line silently (26: 18 anywhere, 8 as the whole line) and those that warn
// and clear it (24: 22 anywhere, 2 as the whole line). Exact and case-sensitive.
const std::vector<ChatWord>& chat_drop_words();
const std::vector<ChatWord>& chat_warn_words();
bool matches_chat_word(const std::vector<ChatWord>& words, std::string_view text);

// The characters of the line once every blank (" ") is taken out, counted as code points.
std::size_t chat_characters_without_blanks(std::string_view text);
// "..", ".,", ",.", ",," or ",,,": nothing but a filler.
bool is_chat_filler(std::string_view text);
// "<", ">", "#" or "/" anywhere.
bool has_chat_forbidden_character(std::string_view text);

enum class ChatLineVerdict {
    ok,
    empty,              // one character or none once the blanks are out
    too_long,           // past kChatLineMaxLength
    malformed,          // not UTF-8, or a control character
    forbidden,          // "<", ">", "#", "/", or a separator of the reply
    word,               // a word of either list
    filler,
};
// What the server stores: a line the game's filter lets through, within the length bound.
ChatLineVerdict check_chat_line(std::string_view text);

// A text a report may carry: 1 to `max_length` UTF-16 units of UTF-8 without control characters.
bool valid_report_text(std::string_view text, std::size_t max_length);

}  // namespace rules
