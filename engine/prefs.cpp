#include "engine/prefs.hpp"

#include <atomic>

namespace engine {

std::int32_t Prefs::get_int(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return 0;
}

std::uint64_t Prefs::get_u64(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    if (auto* v = std::get_if<std::uint64_t>(&it->second)) return *v;
    return 0;
}

std::string Prefs::get_text(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void Prefs::touch() {
    static std::atomic<std::uint64_t> counter{0};
    revision_ = counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Prefs::has_key(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Prefs::set_int(std::string_view key, std::int32_t v) {
    entries_.insert_or_assign(std::string(key), v);
    touch();
}
void Prefs::set_u64(std::string_view key, std::uint64_t v) {
    entries_.insert_or_assign(std::string(key), v);
    touch();
}
void Prefs::set_text(std::string_view key, std::string_view v) {
    entries_.insert_or_assign(std::string(key), std::string(v));
    touch();
}
void Prefs::delete_key(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    touch();
}
void Prefs::delete_all() {
    entries_.clear();
    touch();
}

}  // namespace engine
