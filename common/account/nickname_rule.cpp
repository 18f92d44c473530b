/*
 * Judges a nickname by plain text tests and returns the first reason to refuse it. check_nickname
 * looks for a banned word, then tests for emptiness, length and the character set. The length and
 * character tests both walk the text through one strict UTF-8 decoder, which moves the index on
 * success and leaves it in place on failure. The word search works on raw bytes and needs no
 * decoding. The word list is built on first use and is constant afterwards.
 */
#include "common/account/nickname_rule.hpp"

#include <cstdint>

namespace rules {

namespace {

// Decodes one UTF-8 sequence at `i`; false on a malformed, overlong or surrogate sequence.
bool next_code_point(std::string_view s, std::size_t& i, char32_t& cp) {
    // The cast matters where char is signed: a lead byte such as 0xEA would be negative and pass
    // for ASCII in the test below.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        i += 1;
        return true;
    }
    std::size_t len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else
        return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
        std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: EA B0 80 starts as 0x0A, becomes 0x2B0, then
        // 0xAC00, the syllable "가".
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence must
    // reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

}  // namespace

const std::vector<std::string>& swear_words() {
    // 45 Korean vulgar, sexual and insulting words with variants (시발 stands twice, ㅅㅂ is
    // written in bare consonants), the two forms of GM, the maker, and one person's name.
    static const std::vector<std::string> words = {
        "시발",     "씨발",     "씨팔", "시팔", "ㅅㅂ", "병신", "븅신", "빙신",   "개새끼", "개새기",
        "개색기",   "새끼",     "좆",   "좇같", "존나", "졸라", "지랄", "염병",   "미친놈", "미친년",
        "또라이",   "썅",       "쌍년", "쌍놈", "개년", "개놈", "니미", "니애미", "느금마", "엠창",
        "호로새끼", "후레자식", "등신", "찐따", "닥쳐", "꺼져", "보지", "자지",   "섹스",   "야동",
        "강간",     "창녀",     "걸레", "씹",   "시발", "GM",   "gm",   "제작자", "한도윤",
    };
    return words;
}

int find_swear_word(std::string_view text) {
    // UTF-8 is self-synchronising, so a byte substring is a character substring.
    const auto& words = swear_words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (text.find(words[i]) != std::string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

bool checkHangulEnglishNumeric(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        if (!next_code_point(text, i, cp)) return false;
        bool ok = (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
                  (cp >= 0xAC00 && cp <= 0xD7AF);
        if (!ok) return false;
    }
    return true;
}

std::size_t utf16_length(std::string_view text) {
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        if (!next_code_point(text, i, cp)) {
            // The decoder left `i` where it was, so stepping one byte here keeps the loop from
            // standing still.
            ++i;
            ++n;
            continue;
        }
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

NicknameVerdict check_nickname(std::string_view text) {
    // An empty text contains no list entry, so it still reaches the test for emptiness. A long
    // name with a banned word is reported as banned_word, not too_long.
    if (find_swear_word(text) >= 0) return NicknameVerdict::banned_word;
    if (text.empty()) return NicknameVerdict::empty;
    if (utf16_length(text) > kNicknameMaxLength) return NicknameVerdict::too_long;
    if (!checkHangulEnglishNumeric(text)) return NicknameVerdict::bad_character;
    return NicknameVerdict::ok;
}

}  // namespace rules
