#include "engine/prefs.hpp"

#include <atomic>

namespace engine {

Prefs::Prefs(const Prefs& o)
    : entries_(o.entries_),
      dirty_(o.dirty_),
      checkpoint_(o.checkpoint_),
      revision_(o.revision_),
      watched_(o.watched_),
      group_revisions_(o.group_revisions_),
      group_ints_(o.group_ints_) {
    reindex();
}

Prefs::Prefs(Prefs&& o) noexcept
    : entries_(std::move(o.entries_)),
      dirty_(o.dirty_),
      checkpoint_(o.checkpoint_),
      revision_(o.revision_),
      watched_(std::move(o.watched_)),
      group_revisions_(std::move(o.group_revisions_)),
      group_ints_(std::move(o.group_ints_)) {
    reindex();
    o.reindex();
}

Prefs& Prefs::operator=(const Prefs& o) {
    if (this != &o) {
        Prefs copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Prefs& Prefs::operator=(Prefs&& o) noexcept {
    if (this != &o) {
        entries_ = std::move(o.entries_);
        dirty_ = o.dirty_;
        checkpoint_ = o.checkpoint_;
        revision_ = o.revision_;
        watched_ = std::move(o.watched_);
        group_revisions_ = std::move(o.group_revisions_);
        group_ints_ = std::move(o.group_ints_);
        reindex();
        o.reindex();
    }
    return *this;
}

void Prefs::reindex() {
    index_.clear();
    index_.reserve(entries_.size());
    for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
}

std::int32_t Prefs::get_int(std::string_view key) const {
    const Value* v = lookup(key);
    if (!v) return 0;
    if (auto* i = std::get_if<std::int32_t>(v)) return *i;
    return 0;
}

std::uint64_t Prefs::get_u64(std::string_view key) const {
    const Value* v = lookup(key);
    if (!v) return 0;
    if (auto* u = std::get_if<std::uint64_t>(v)) return *u;
    return 0;
}

std::string Prefs::get_text(std::string_view key) const {
    const Value* v = lookup(key);
    if (!v) return {};
    if (auto* t = std::get_if<std::string>(v)) return *t;
    return {};
}

namespace {
std::uint64_t next_revision() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

void Prefs::touch() {
    revision_ = next_revision();
    for (auto& g : group_revisions_) g = revision_;
    for (const auto& [key, w] : watched_) {
        const std::int32_t v = get_int(key);
        for (auto [g, i] : w.slots) group_ints_[g][i] = v;
    }
}

void Prefs::touch(std::string_view key) {
    revision_ = next_revision();
    if (watched_.empty()) return;
    auto it = watched_.find(key);
    if (it == watched_.end()) return;
    for (std::size_t g = 0; g < group_revisions_.size(); ++g)
        if (it->second.groups >> g & 1) group_revisions_[g] = revision_;
    const std::int32_t v = get_int(key);
    for (auto [g, i] : it->second.slots) group_ints_[g][i] = v;
}

std::size_t Prefs::watch(std::span<const std::string_view> keys) {
    std::size_t group = group_revisions_.size();
    if (group >= 64) return group;  // past the limit the group follows every write
    group_revisions_.push_back(revision_);
    auto& ints = group_ints_.emplace_back(keys.size(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto it = watched_.find(keys[i]);
        if (it == watched_.end()) it = watched_.emplace(std::string(keys[i]), Watched{}).first;
        it->second.groups |= std::uint64_t{1} << group;
        it->second.slots.emplace_back(static_cast<std::uint32_t>(group), static_cast<std::uint32_t>(i));
        ints[i] = get_int(keys[i]);
    }
    return group;
}

bool Prefs::has_key(std::string_view key) const { return lookup(key) != nullptr; }

namespace {
// Assigns in place when the key is there: no new key text for every write.
template <class V>
void put(Prefs::Map& entries, std::unordered_map<std::string_view, Prefs::Map::iterator>& index,
         std::string_view key, V&& v) {
    if (auto it = index.find(key); it != index.end()) {
        it->second->second = std::forward<V>(v);
        return;
    }
    auto at = entries.emplace(std::string(key), std::forward<V>(v)).first;
    index.emplace(at->first, at);
}
}  // namespace

void Prefs::set_int(std::string_view key, std::int32_t v) {
    put(entries_, index_, key, v);
    touch(key);
}
void Prefs::set_u64(std::string_view key, std::uint64_t v) {
    put(entries_, index_, key, v);
    touch(key);
}
void Prefs::set_text(std::string_view key, std::string_view v) {
    put(entries_, index_, key, std::string(v));
    touch(key);
}
void Prefs::delete_key(std::string_view key) {
    if (auto it = index_.find(key); it != index_.end()) {
        auto at = it->second;
        index_.erase(it);
        entries_.erase(at);
    }
    touch(key);
}
void Prefs::delete_all() {
    index_.clear();
    entries_.clear();
    touch();
}

}  // namespace engine
