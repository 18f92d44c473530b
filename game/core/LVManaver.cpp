#include "game/core/LVManaver.hpp"

#include <array>

namespace game {

namespace {

// The letter once, twice, three times, and three times with "+", for F D C B A S R U L M K G Y W.
constexpr std::array<std::string_view, LVManaver::kGrades> kLabels = {
    "F",   "FF",   "FFF", "FFF+", "D",   "DD",   "DDD", "DDD+", "C",   "CC",   "CCC", "CCC+", "B",   "BB",
    "BBB", "BBB+", "A",   "AA",   "AAA", "AAA+", "S",   "SS",   "SSS", "SSS+", "R",   "RR",   "RRR", "RRR+",
    "U",   "UU",   "UUU", "UUU+", "L",   "LL",   "LLL", "LLL+", "M",   "MM",   "MMM", "MMM+", "K",   "KK",
    "KKK", "KKK+", "G",   "GG",   "GGG", "GGG+", "Y",   "YY",   "YYY", "YYY+", "W",   "WW",   "WWW", "WWW+",
};

}  // namespace

std::string_view LVManaver::label(int grade) {
    return grade >= 1 && grade <= kGrades ? kLabels[static_cast<std::size_t>(grade - 1)] : std::string_view();
}

void LVManaver::setAttr() {
    lv.assign(kLabels.begin(), kLabels.end());
    using engine::Color;
    color = {Color::rgba8(255, 255, 0), Color::rgba8(255, 136, 0), Color::rgba8(65, 255, 0),
             Color::rgba8(255, 0, 179), Color::rgba8(255, 0, 0)};
    garchar_color = {Color::rgba8(255, 255, 0), Color::rgba8(255, 165, 0), Color::rgba8(22, 255, 0),
                     Color::rgba8(229, 0, 255), Color::rgba8(255, 0, 0)};
}

}  // namespace game
