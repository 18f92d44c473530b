#pragma once
// The preference store: typed values by key, kept in memory, written to disk encrypted.
// A never-written int reads 0 and a never-written text reads empty; a key read as another
// type than it was written reads as never written.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
public:
    using Value = std::variant<std::int32_t, std::uint64_t, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    Prefs() = default;
    Prefs(const Prefs& o);
    Prefs(Prefs&& o) noexcept;
    Prefs& operator=(const Prefs& o);
    Prefs& operator=(Prefs&& o) noexcept;
    ~Prefs() = default;

    std::int32_t get_int(std::string_view key) const;
    std::uint64_t get_u64(std::string_view key) const;
    std::string get_text(std::string_view key) const;
    bool has_key(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t v);
    void set_u64(std::string_view key, std::uint64_t v);
    void set_text(std::string_view key, std::string_view v);
    void delete_key(std::string_view key);
    void delete_all();

    // Marks the store for writing. The engine writes it behind: at quit, at a scene change and at
    // a checkpoint always, between them at most every few seconds in a window and never headless.
    void save() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    void clear_dirty() { dirty_ = false; }
    // Asks for the store to be written at the next write point whatever the pace (a scene change,
    // an upload about to be built from it).
    void checkpoint() { checkpoint_ = true; }
    bool checkpoint_due() const { return checkpoint_; }
    void clear_checkpoint() { checkpoint_ = false; }

    const Map& entries() const { return entries_; }
    void replace_all(Map entries) {
        entries_ = std::move(entries);
        reindex();
        touch();
    }

    // What moved since the last take_changes(), for a copy kept elsewhere (the file writer's):
    // each key written or removed since then, once, with its value now (none once removed); or,
    // the first time and after the store was replaced, copied or cleared, `all` with every entry.
    struct Changes {
        bool all = false;
        Map entries;  // when `all`
        std::vector<std::pair<std::string, std::optional<Value>>> keys;
    };
    Changes take_changes();
    // Brings a copy that held the store at the last take_changes() up to it.
    static void apply(Map& copy, Changes&& changes);

    // Changes with every write or removal and never takes a value it had before, in this store or
    // any other (a copy keeps its source's), so a reader of many keys can tell that nothing moved
    // since its last look.
    std::uint64_t revision() const { return revision_; }

    // A reader of many keys (the damage roll) follows a group of them: the group's revision moves
    // only when one of its keys is written or removed, or the whole store is replaced, and like
    // revision() never takes a value it had before. At most 64 groups a store.
    std::size_t watch(std::span<const std::string_view> keys);
    std::size_t watch_count() const { return group_revisions_.size(); }
    std::uint64_t watch_revision(std::size_t group) const {
        return group < group_revisions_.size() ? group_revisions_[group] : revision_;
    }
    // The group's keys as get_int reads them, in the order given to watch(), kept up to date by
    // every write: a reader takes them all without a lookup. Empty for a group past the limit.
    std::span<const std::int32_t> watched_ints(std::size_t group) const {
        if (group >= group_ints_.size()) return {};
        return group_ints_[group];
    }

private:
    void touch();
    void touch(std::string_view key);

    // A key's entry by hash beside the ordered map (its nodes never move), so that the many
    // reads of a frame do not walk the tree comparing key texts.
    const Value* lookup(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second.at->second;
    }
    void reindex();
    template <class V>
    void put(std::string_view key, V&& v);
    void all_changed();

    struct Slot {
        Map::iterator at;
        bool changed = false;  // listed in changed_ since the last take_changes()
    };
    Map entries_;
    std::unordered_map<std::string_view, Slot> index_;
    // The keys written or removed since the last take_changes() (a removed one may be listed
    // twice); unused while every entry counts as changed.
    std::vector<std::string> changed_;
    bool all_changed_ = true;
    bool dirty_ = false;
    bool checkpoint_ = false;
    std::uint64_t revision_ = 0;
    struct Watched {
        std::uint64_t groups = 0;  // the bits of its groups
        std::vector<std::pair<std::uint32_t, std::uint32_t>> slots;  // (group, place in it)
    };
    std::map<std::string, Watched, std::less<>> watched_;
    std::vector<std::uint64_t> group_revisions_;
    std::vector<std::vector<std::int32_t>> group_ints_;
};

}  // namespace engine
