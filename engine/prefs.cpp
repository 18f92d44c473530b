/*
 * Stores typed values in an ordered map that owns the keys, with a hash index of views and
 * iterators into its nodes for quick look-ups. A write goes through put(), which also lists the
 * key for take_changes(), and then touch(), which moves the revisions and refreshes the integers
 * of watching groups. That order matters, since touch() reads the new value back from the store.
 * Replacing or clearing the store marks everything as changed instead of listing keys.
 */
#include "engine/prefs.hpp"

#include <atomic>

namespace engine {

// The index is not copied, because its views and iterators point into the other store's map;
// reindex() builds one for this map.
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
    // The source's index still points at nodes that now belong here, so it is rebuilt to match
    // what the source has left.
    o.reindex();
}

Prefs& Prefs::operator=(const Prefs& o) {
    if (this != &o) {
        // The copy is made in full before anything here changes, so if copying throws, this store
        // keeps its contents.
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
    for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, Slot{it});
    all_changed();
}

void Prefs::all_changed() {
    all_changed_ = true;
    changed_.clear();
}

Prefs::Changes Prefs::take_changes() {
    Changes out;
    if (all_changed_) {
        out.all = true;
        out.entries = entries_;
        // Flags set before the switch to "all" may still be on; left so, put() would not list the
        // next write of those keys.
        for (auto& [key, slot] : index_) slot.changed = false;
        all_changed_ = false;
        return out;
    }
    out.keys.reserve(changed_.size());
    for (std::string& key : changed_) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            // A key written and then removed can be listed twice and reported twice as gone, which
            // is harmless, as apply() erases by key.
            out.keys.emplace_back(std::move(key), std::nullopt);
            continue;
        }
        if (!it->second.changed) continue;  // listed again after a removal and a new write
        it->second.changed = false;
        out.keys.emplace_back(std::move(key), it->second.at->second);
    }
    changed_.clear();
    return out;
}

void Prefs::apply(Map& copy, Changes&& changes) {
    if (changes.all) {
        copy = std::move(changes.entries);
        return;
    }
    for (auto& [key, value] : changes.keys) {
        if (value)
            copy.insert_or_assign(std::move(key), std::move(*value));
        else
            copy.erase(key);
    }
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
// One counter serves all stores, so two separate writes never share a revision. Relaxed order is
// enough, as only the uniqueness of the number matters. Numbers start at 1, since an untouched
// store stands at 0.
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
    // Each bit of groups is one group: the value 5 moves the revisions of groups 0 and 2.
    for (std::size_t g = 0; g < group_revisions_.size(); ++g)
        if (it->second.groups >> g & 1) group_revisions_[g] = revision_;
    const std::int32_t v = get_int(key);
    for (auto [g, i] : it->second.slots) group_ints_[g][i] = v;
}

// Group numbers are bit positions in a 64-bit mask. From the 65th call on the result is 64, which
// has no entry of its own, so watch_revision() falls back to the store's revision. A key given
// twice gets a slot for each place, so both integers stay current.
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

// Assigns in place when the key is there: no new key text for every write.
template <class V>
void Prefs::put(std::string_view key, V&& v) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        it->second.at->second = std::forward<V>(v);
    } else {
        auto at = entries_.emplace(std::string(key), std::forward<V>(v)).first;
        // The index key must view the text in the map node, not the caller's argument, which may
        // not outlive the call.
        it = index_.emplace(at->first, Slot{at}).first;
    }
    // The flag keeps a key written many times down to one listing between two calls of
    // take_changes().
    if (!all_changed_ && !it->second.changed) {
        it->second.changed = true;
        changed_.emplace_back(key);
    }
}

void Prefs::set_int(std::string_view key, std::int32_t v) {
    put(key, v);
    touch(key);
}
void Prefs::set_u64(std::string_view key, std::uint64_t v) {
    put(key, v);
    touch(key);
}
void Prefs::set_text(std::string_view key, std::string_view v) {
    put(key, std::string(v));
    touch(key);
}
void Prefs::delete_key(std::string_view key) {
    if (auto it = index_.find(key); it != index_.end()) {
        auto at = it->second.at;
        // The index entry goes first, as its key is a view of text that the map node owns.
        index_.erase(it);
        entries_.erase(at);
        // Removals are listed each time; past the store's own size the list says nothing more
        // than "everything".
        if (!all_changed_) {
            changed_.emplace_back(key);
            // With 10 entries left, the 75th listed key drops the list and marks the whole store
            // as changed.
            if (changed_.size() > entries_.size() + 64) all_changed();
        }
    }
    touch(key);
}
void Prefs::delete_all() {
    index_.clear();
    entries_.clear();
    all_changed();
    // Runs after the clearing, so every watched integer is read back as 0.
    touch();
}

}  // namespace engine
