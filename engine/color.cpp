#include "engine/math.hpp"
#include "engine/base/text.hpp"

namespace engine {

bool parse_hex_color(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int hi = hex_value(hex[2 * i]), lo = hex_value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = Color::rgba8(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
