#include "game/core/numToStr.hpp"

#include <array>
#include <cstdio>

namespace game {

namespace {

// Entries 1 to 17 are the Korean units up to 무 (10^68); the 90 after them are our own, one
// syllable each, so that every value below 10^432 gets a unit.
constexpr std::array<std::string_view, numToStr::kUnits> kUnitTable = {
    "",   "만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극", "항", "아", "나",
    "불", "무", "대", "수", "겁", "업", "궁", "갈", "라", "범", "천", "계", "광", "진", "운", "성",
    "휘", "령", "선", "율", "혼", "담", "률", "결", "단", "류", "묘", "변", "빈", "사", "상", "설",
    "세", "소", "송", "숭", "승", "시", "식", "신", "심", "안", "연", "열", "영", "옥", "완", "요",
    "용", "우", "원", "위", "유", "윤", "은", "음", "의", "이", "인", "임", "잠", "장", "전", "제",
    "종", "주", "준", "중", "지", "창", "채", "철", "초", "추", "축", "춘", "충", "측", "치", "탁",
    "탄", "탑", "태", "토", "통", "퇴", "파", "판", "패", "편", "평", "포",
};

// A group of at most four digits without its leading zeros ("0005" -> "5", "0000" -> "0").
std::string_view group_text(std::string_view digits) {
    std::size_t i = 0;
    while (i + 1 < digits.size() && digits[i] == '0') ++i;
    return digits.substr(i);
}

}  // namespace

std::string_view numToStr::unit(int k) {
    return k >= 0 && k < kUnits ? kUnitTable[static_cast<std::size_t>(k)] : std::string_view();
}

void numToStr::setUnit() { str_unit.assign(kUnitTable.begin(), kUnitTable.end()); }

std::string numToStr::format(const engine::BigInt& value) {
    std::string s = value.str();
    // Negative values and those of 10^432 and more (no unit left for their top group) stay
    // plain digits.
    if (value.sign() < 0 || s.size() < 5 || s.size() > 4 * kUnits) return s;

    // Split from the right into groups of four; the rest (1 to 4 digits) is the top group t.
    const std::size_t groups_below = (s.size() - 1) / 4;  // groups split off
    const std::size_t top_len = s.size() - 4 * groups_below;
    const int t = static_cast<int>(groups_below);
    std::string_view sv(s);
    std::string_view top = sv.substr(0, top_len);
    std::string_view next = group_text(sv.substr(top_len, 4));

    std::string out;
    out.reserve(32);
    out.append(top).append(unit(t));
    if (next != "0") out.append(" ").append(next).append(unit(t - 1));
    return out;
}

std::string numToStr::general(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string numToStr::general(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace game
