#pragma once
// The three ways a reader turns a table cell into a value. Cells are floating point; which way a
// cell goes is the reader's rule.
//
//   to_big(cell)    hit points, gold, prices, attack values and the percentages of the big-integer
//                   chains: written with 15 significant digits, rounded to a whole number with
//                   halves away from zero, parsed as a big integer (1234.5 -> 1235, 0.4 -> 0,
//                   12,345,678,901,234,567 -> 12,345,678,901,234,600).
//   to_float(cell)  probabilities and multipliers: through the cell's decimal text, 15 significant
//                   digits for a double cell and 7 for a float cell.
//   to_int(cell)    indexes, counts, goals and whole-number conditions: truncated toward zero
//                   (2.9 -> 2, -0.5 -> 0), held to the 32-bit range.
//
// A tenths multiplier (a cell with one decimal place whose ten-fold is the numerator) is
// to_big(cell * 10.0): the 15-digit rounding takes off what binary floating point leaves over,
// for a float cell as well (1.1f * 10.0 is 11.0000002..., which gives 11).
#include <cstdint>

#include "engine/base/bigint.hpp"

namespace game::data {

engine::BigInt to_big(double cell);
float to_float(double cell);
float to_float(float cell);
std::int32_t to_int(double cell);

}  // namespace game::data
