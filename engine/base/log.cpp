#include "engine/base/log.hpp"

#include <cstdio>

namespace engine {
namespace {
bool g_log_on = false;
}
void set_log_enabled(bool on) { g_log_on = on; }
bool log_enabled() { return g_log_on; }
void log(std::string_view text) {
    if (!g_log_on) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace engine
