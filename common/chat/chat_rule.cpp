/*
 * Decides which chat rooms a player may write in and whether a line or a report text is
 * acceptable. check_chat_line runs its tests in a fixed order and returns the first failure,
 * starting with the UTF-8 and control character test, so the later steps decode valid text. Line
 * length is counted by the nickname rule's utf16_length, so both rules measure alike. The two word
 * lists are built on first use and are matched by one shared function.
 */
#include "common/chat/chat_rule.hpp"

#include "common/account/nickname_rule.hpp"
#include "engine/base/text.hpp"

namespace rules {

int chat_room_opens_at(int room) {
    if (room == 1 || room == 2) return 100;
    if (room == 3) return 35;
    return 0;
}

bool chat_room_open(int room, int step) {
    const int from = chat_room_opens_at(room);
    // An unknown room opens at 0, which any step from 0 up would satisfy, so `from > 0` keeps it
    // closed. Room 3 is closed at step 34 and open at 35.
    return from > 0 && step >= from;
}

const std::vector<ChatWord>& chat_drop_words() {
    // The worst: curses on family, sexual words and the bare-consonant forms of the curses, which
    // count only as a whole line (inside a word they are only typing).
    static const std::vector<ChatWord> words = {
        {"씨발"}, {"시발"}, {"씨팔"}, {"시팔"}, {"병신"}, {"개새끼"}, {"좆"}, {"존나"}, {"지랄"},
        {"느금마"}, {"니애미"}, {"니미럴"}, {"엠창"}, {"섹스"}, {"보지"}, {"자지"}, {"창녀"}, {"후레자식"},
        {"ㅅㅂ", true}, {"ㅆㅂ", true}, {"ㅂㅅ", true}, {"ㅄ", true}, {"ㅈㄹ", true}, {"ㅈㄴ", true},
        {"ㄴㄱㅁ", true}, {"ㅗ", true},
    };
    return words;
}

const std::vector<ChatWord>& chat_warn_words() {
    // Insults and words that sour the room.
    static const std::vector<ChatWord> words = {
        {"미친놈"}, {"미친년"}, {"또라이"}, {"닥쳐"}, {"꺼져"}, {"등신"}, {"찐따"}, {"븅신"}, {"빙신"},
        {"염병"}, {"썅"}, {"개년"}, {"개놈"}, {"쌍년"}, {"쌍놈"}, {"새끼"}, {"좇같"}, {"졸라"}, {"꼴통"},
        {"멍청이"}, {"호로"}, {"개소리"}, {"ㅁㅊ", true}, {"ㄲㅈ", true},
    };
    return words;
}

// A `whole` entry must equal the entire line, blanks included; the others match anywhere. The
// result does not say which entry matched.
bool matches_chat_word(const std::vector<ChatWord>& words, std::string_view text) {
    // UTF-8 is self-synchronising: a byte substring is a character substring.
    for (const ChatWord& w : words)
        if (w.whole ? text == w.text : text.find(w.text) != std::string_view::npos) return true;
    return false;
}

std::size_t chat_characters_without_blanks(std::string_view text) {
    std::size_t n = 0;
    for (char32_t cp : engine::utf8_decode(text))
        if (cp != U' ') ++n;
    return n;
}

bool is_chat_filler(std::string_view text) {
    for (std::string_view f : {"..", ".,", ",.", ",,", ",,,"})
        if (text == f) return true;
    return false;
}

bool has_chat_forbidden_character(std::string_view text) { return text.find_first_of("<>#/") != std::string_view::npos; }

namespace {

// Refuses the ASCII controls, DEL, the range 0x80 to 0x9F and the two Unicode line separators. Tab
// and line feed fall in the first group, so accepted text is a single line.
bool clean_text(std::string_view text) {
    if (!engine::utf8_valid(text)) return false;
    for (char32_t cp : engine::utf8_decode(text))
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return false;
    return true;
}

}  // namespace

ChatLineVerdict check_chat_line(std::string_view text) {
    if (!clean_text(text)) return ChatLineVerdict::malformed;
    // A one-character line ends here, before the word lists are asked: "ㅗ" gives `empty`, not
    // `word`.
    if (chat_characters_without_blanks(text) <= 1) return ChatLineVerdict::empty;
    if (utf16_length(text) > kChatLineMaxLength) return ChatLineVerdict::too_long;
    // A stored line holding a separator would split into extra rows or fields when the fetch reply
    // is taken apart.
    if (has_chat_forbidden_character(text) || text.find(kChatRowSeparator) != std::string_view::npos ||
        text.find(kChatFieldSeparator) != std::string_view::npos)
        return ChatLineVerdict::forbidden;
    // Both lists give the same verdict; a caller that must tell dropping from warning has to ask
    // the lists separately.
    if (matches_chat_word(chat_drop_words(), text) || matches_chat_word(chat_warn_words(), text))
        return ChatLineVerdict::word;
    if (is_chat_filler(text)) return ChatLineVerdict::filler;
    return ChatLineVerdict::ok;
}

bool valid_report_text(std::string_view text, std::size_t max_length) {
    return !text.empty() && clean_text(text) && utf16_length(text) <= max_length;
}

}  // namespace rules
