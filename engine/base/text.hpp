#pragma once
// Text helpers over UTF-8 strings. Lengths the player sees are counted the way the phone's text
// fields count them: in UTF-16 units, so a Hangul syllable is one and an emoji two.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Code points of a UTF-8 text. A malformed, overlong or surrogate sequence gives one U+FFFD per
// bad byte and decoding goes on with the next byte, so nothing is silently dropped.
std::vector<char32_t> utf8_decode(std::string_view text);
// True when the text is well-formed UTF-8 (no malformed, overlong or surrogate sequence).
bool utf8_valid(std::string_view text);
// Appends the UTF-8 form of `cp` (U+FFFD for a surrogate or a value past U+10FFFF).
void utf8_append(std::string& out, char32_t cp);

// Number of UTF-16 units of the text.
std::size_t utf16_length(std::string_view text);

// Unicode White_Space: tab, line feed, vertical tab, form feed, carriage return, space, U+0085,
// no-break space, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t cp);
// The text without leading and trailing white space; inner white space stays.
std::string trim_white_space(std::string_view text);
// Every `from` (not empty) replaced by `to`, left to right; replaced text is not searched again.
std::string replace_all(std::string text, std::string_view from, std::string_view to);

// U+AC00 to U+D7AF: the Hangul syllables block (완성형 syllables such as 가, 힣).
bool is_hangul_syllable(char32_t cp);
// The letters that syllables are made of: Hangul Jamo (U+1100 to U+11FF), Compatibility Jamo
// (U+3130 to U+318F, the bare consonants and vowels such as ㄱ and ㅏ), Jamo Extended-A
// (U+A960 to U+A97F) and Extended-B (U+D7B0 to U+D7FF), and the half-width forms (U+FFA0 to U+FFDC).
bool is_hangul_jamo(char32_t cp);

// Bytes as lower-case hex digits, two a byte.
std::string hex_lower(std::string_view bytes);
// The value of one hex digit (either case), or -1.
int hex_value(char c);

}  // namespace engine
