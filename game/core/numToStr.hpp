#pragma once
// Big integers as short Korean text in units of ten thousand: at most the two highest groups of
// four digits, each followed by its unit ("1234만 5678", "1억", "1234조 5678억"); plain below 10,000.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"

namespace game {

class numToStr : public engine::Component, public engine::Single<numToStr> {
public:
    static constexpr int kUnits = 108;  // entry k is the unit of 10^(4k); entry 0 is empty

    // The unit table; filled by setUnit.
    std::vector<std::string> str_unit;

    void start() override { setUnit(); }

    // Fills str_unit (a new table each time; the texts never change).
    void setUnit();
    // The display text of a big integer. Pure.
    std::string getNum(const engine::BigInt& value) const { return format(value); }

    // The same text without a component: the units are constants, so nothing has to be set up
    // first.
    static std::string format(const engine::BigInt& value);
    static std::string_view unit(int k);

    // A table value in general numeric format (no grouping, no trailing zeros): up to 15
    // significant digits for a double, 7 for a float.
    static std::string general(double v);
    static std::string general(float v);
};

}  // namespace game
