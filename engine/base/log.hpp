#pragma once
// Plain debug log of texts, to stderr, off unless switched on.
#include <string_view>

namespace engine {
void set_log_enabled(bool on);
bool log_enabled();
void log(std::string_view text);
}  // namespace engine
