#include "common/data/cell.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace game::data {

namespace {

// The cell written with `digits` significant digits and read back as a float; to_chars and
// from_chars keep this independent of the locale.
float through_text(double cell, int digits) {
    if (!std::isfinite(cell)) return 0.0f;
    char buf[64];
    auto w = std::to_chars(buf, buf + sizeof buf, cell, std::chars_format::general, digits);
    float out = 0.0f;
    auto r = std::from_chars(buf, w.ptr, out);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the float range: the nearest float that keeps the sign.
        return cell > 0 ? std::numeric_limits<float>::max()
                        : (cell < 0 ? std::numeric_limits<float>::lowest() : 0.0f);
    }
    return r.ec == std::errc() ? out : 0.0f;
}

}  // namespace

engine::BigInt to_big(double cell) { return engine::BigInt::from_cell(cell); }

float to_float(double cell) { return through_text(cell, 15); }

float to_float(float cell) { return through_text(static_cast<double>(cell), 7); }

std::int32_t to_int(double cell) {
    if (std::isnan(cell)) return 0;
    double t = std::trunc(cell);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

}  // namespace game::data
