#pragma once
// The nickname rule shared by the game and the server: the banned-word list and the character
// rule. Pure functions over UTF-8 text, no engine or server code, so both sides judge a name the
// same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

inline constexpr std::size_t kSwearWordCount = 49;
// A nickname may hold at most this many characters (UTF-16 units, a Hangul syllable is one).
inline constexpr std::size_t kNicknameMaxLength = 10;

// The banned words, UTF-8, in their fixed order (the list of `swear_word_chk`).
const std::vector<std::string>& swear_words();

// Index into swear_words() of the first entry, in list order, that `text` contains; -1 for none.
// Exact and case-sensitive ("gm" is banned, "Gm" is not).
int find_swear_word(std::string_view text);

// True when every character is an ASCII digit, an ASCII letter or a Hangul syllable
// (U+AC00 to U+D7AF). The empty text passes; malformed UTF-8 fails.
bool checkHangulEnglishNumeric(std::string_view text);

// Length in UTF-16 units; a malformed byte counts as one.
std::size_t utf16_length(std::string_view text);

enum class NicknameVerdict {
    ok,
    banned_word,  // "사용하실 수 없는 닉네임입니다.\n비속어를 ..."
    empty,        // "닉네임을 입력해 주세요."
    too_long,     // "11글자 이상은 사용하실 수 없습니다."
    bad_character,  // "사용하실 수 없는 문자가 포함되어 있습니다.\n(한글, 영어, 숫자만 가능)"
};

// The tests of a new nickname in the order the create button runs them; `text` is already
// trimmed. The first failing test decides.
NicknameVerdict check_nickname(std::string_view text);

}  // namespace rules
