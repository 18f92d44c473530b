#pragma once
// Typed store keys. A key is a spelling and the type of the value kept under it. The tables beside
// this header declare every key of the account once, by subsystem; the game reaches its store only
// through them (game/core/store.hpp) and the login record lays its fields out with them, so a
// misspelt key or a value of the wrong type does not compile:
//
//   store::set(keys::step, 5);
//   std::int32_t copies = store::get(keys::cnt(keys::Kind::gun, 3));   // "cnt_gun3"
//
// Keys made of parts come from families: a prefix, an item kind's word and/or a number, a suffix.
// Spellings never change: stored files and the server hold the same names.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Big-integer keys name the type only; their readers and writers include engine/base/bigint.hpp.
namespace engine {
class BigInt;
}  // namespace engine

namespace keys {

// What the store keeps under a key. Big integers are kept as their decimal text.
enum class Type : std::uint8_t { int32, uint64, text, big };

template <class T>
concept Storable = std::same_as<T, std::int32_t> || std::same_as<T, std::uint64_t> ||
    std::same_as<T, std::string> || std::same_as<T, engine::BigInt>;

template <Storable T>
inline constexpr Type type_of = std::same_as<T, std::int32_t>    ? Type::int32
                                : std::same_as<T, std::uint64_t> ? Type::uint64
                                : std::same_as<T, std::string>   ? Type::text
                                                                 : Type::big;

constexpr std::string_view type_name(Type t) {
    switch (t) {
        case Type::int32:
            return "int32";
        case Type::uint64:
            return "uint64";
        case Type::text:
            return "text";
        case Type::big:
            return "big integer";
    }
    return "?";
}

// A spelling kept inside the key, so a key made of parts needs no allocation and can be a constant.
class Name {
public:
    static constexpr std::size_t kCapacity = 47;
    // The room a family keeps free for its number: an int64 with its sign.
    static constexpr std::size_t kNumberRoom = 20;

    constexpr Name() = default;

    constexpr std::string_view view() const { return {text_, size_}; }

    // Families check their parts against the capacity when they are declared, so nothing is cut.
    constexpr Name& append(std::string_view s) {
        for (char c : s)
            if (size_ < kCapacity) text_[size_++] = c;
        return *this;
    }
    // Decimal, no leading zeros.
    constexpr Name& append_number(std::int64_t n) {
        char digits[kNumberRoom] = {};
        std::size_t d = 0;
        std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        do {
            digits[d++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0) digits[d++] = '-';
        while (d > 0) {
            --d;
            append(std::string_view(&digits[d], 1));
        }
        return *this;
    }

    friend constexpr bool operator==(const Name& a, const Name& b) { return a.view() == b.view(); }

private:
    char text_[kCapacity] = {};
    std::uint8_t size_ = 0;
};

template <Storable T>
class Numbered;
template <Storable T>
class PerKind;
template <Storable T>
class PerKindNumbered;

template <Storable T>
class Key {
public:
    using value_type = T;
    static constexpr Type type = type_of<T>;

    // A key of a table: its spelling is checked when the program is built.
    template <std::size_t N>
    consteval explicit Key(const char (&spelling)[N]) {
        static_assert(N - 1 <= Name::kCapacity, "a key spelling longer than a Name holds");
        name_.append(std::string_view(spelling, N - 1));
    }

    constexpr std::string_view name() const { return name_.view(); }

    friend constexpr bool operator==(const Key& a, const Key& b) { return a.name_ == b.name_; }

private:
    template <Storable>
    friend class Numbered;
    template <Storable>
    friend class PerKind;
    template <Storable>
    friend class PerKindNumbered;

    constexpr Key() = default;
    // A key a family made.
    static constexpr Key made(const Name& n) {
        Key k;
        k.name_ = n;
        return k;
    }

    Name name_;
};

// A key with its type named at run time: entries of tables that mix types.
struct AnyKey {
    Name name;
    Type type;

    template <Storable T>
    constexpr AnyKey(const Key<T>& k) : type(Key<T>::type) {  // NOLINT: every key is one
        name.append(k.name());
    }
    // A spelling found in the tables, with the type they declare for it.
    static constexpr AnyKey of(const Name& n, Type t) { return AnyKey(n, t); }
    constexpr std::string_view spelling() const { return name.view(); }
    friend constexpr bool operator==(const AnyKey& a, const AnyKey& b) {
        return a.name == b.name && a.type == b.type;
    }

private:
    constexpr AnyKey(const Name& n, Type t) : name(n), type(t) {}
};

// The item kinds whose words item keys carry, in the order the game lists them.
enum class Kind : std::uint8_t { helmet, jjokki, gun, hand, foot, knife, small_gun };
inline constexpr std::array<Kind, 7> kKinds = {Kind::helmet, Kind::jjokki, Kind::gun,      Kind::hand,
                                               Kind::foot,   Kind::knife,  Kind::small_gun};
// The five kinds of the first item shop, the boards and the paper doll.
inline constexpr std::array<Kind, 5> kBaseKinds = {Kind::helmet, Kind::jjokki, Kind::gun, Kind::hand,
                                                   Kind::foot};

constexpr std::string_view word(Kind k) {
    switch (k) {
        case Kind::helmet:
            return "helmet";
        case Kind::jjokki:
            return "jjokki";
        case Kind::gun:
            return "gun";
        case Kind::hand:
            return "hand";
        case Kind::foot:
            return "foot";
        case Kind::knife:
            return "knife";
        case Kind::small_gun:
            return "small_gun";
    }
    return "";
}

constexpr std::optional<Kind> kind_named(std::string_view w) {
    for (Kind k : kKinds)
        if (word(k) == w) return k;
    return std::nullopt;
}

// Some of the kinds.
class Kinds {
public:
    template <std::size_t N>
    constexpr Kinds(const std::array<Kind, N>& list) {  // NOLINT: a list of kinds is a set of them
        for (Kind k : list) bits_ |= bit(k);
    }
    constexpr bool holds(Kind k) const { return (bits_ & bit(k)) != 0; }

private:
    static constexpr unsigned bit(Kind k) { return 1u << static_cast<unsigned>(k); }
    unsigned bits_ = 0;
};

// The kinds that have equipment tiers.
inline constexpr std::array<Kind, 5> kTierKinds = {Kind::gun, Kind::jjokki, Kind::helmet, Kind::knife,
                                                   Kind::small_gun};

namespace detail {

consteval void check_room(std::size_t fixed_part) {
    if (fixed_part + Name::kNumberRoom > Name::kCapacity) throw "a key family too long for a Name";
}

// "0123" or "" are no numbers of a family: numbers are written without leading zeros.
constexpr std::optional<std::int64_t> number_of(std::string_view s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty() || (s.front() == '0' && s.size() > 1)) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

constexpr std::optional<std::string_view> between(std::string_view s, std::string_view prefix,
                                                  std::string_view suffix) {
    if (s.size() < prefix.size() + suffix.size()) return std::nullopt;
    if (s.substr(0, prefix.size()) != prefix || s.substr(s.size() - suffix.size()) != suffix)
        return std::nullopt;
    return s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
}

}  // namespace detail

// prefix + n + suffix: "supply" + 3 + "_cnt". `first` to `last` are the numbers the game uses; any
// number makes a key (a corrupt store or table may ask for one past them, which reads as missing).
template <Storable T>
class Numbered {
public:
    using value_type = T;
    consteval Numbered(std::string_view prefix, std::string_view suffix, int first, int last)
        : prefix_(prefix), suffix_(suffix), first_(first), last_(last) {
        detail::check_room(prefix.size() + suffix.size());
    }

    constexpr Key<T> operator()(std::int64_t n) const {
        Name s;
        s.append(prefix_).append_number(n).append(suffix_);
        return Key<T>::made(s);
    }

    constexpr std::string_view prefix() const { return prefix_; }
    constexpr std::string_view suffix() const { return suffix_; }
    constexpr int first() const { return first_; }
    constexpr int last() const { return last_; }

    template <class F>
    constexpr void each(F&& f) const {
        for (int n = first_; n <= last_; ++n) f(AnyKey((*this)(n)));
    }
    constexpr bool spells(std::string_view s) const {
        auto mid = detail::between(s, prefix_, suffix_);
        if (!mid) return false;
        auto n = detail::number_of(*mid);
        return n && *n >= first_ && *n <= last_;
    }

private:
    std::string_view prefix_, suffix_;
    int first_, last_;
};

// prefix + kind word + suffix: "e_" + "gun".
template <Storable T>
class PerKind {
public:
    using value_type = T;
    consteval PerKind(std::string_view prefix, std::string_view suffix, Kinds kinds)
        : prefix_(prefix), suffix_(suffix), kinds_(kinds) {
        detail::check_room(prefix.size() + suffix.size() + word(Kind::small_gun).size());
    }

    constexpr Key<T> operator()(Kind k) const {
        Name s;
        s.append(prefix_).append(word(k)).append(suffix_);
        return Key<T>::made(s);
    }

    template <class F>
    constexpr void each(F&& f) const {
        for (Kind k : kKinds)
            if (kinds_.holds(k)) f(AnyKey((*this)(k)));
    }
    constexpr bool spells(std::string_view s) const {
        auto mid = detail::between(s, prefix_, suffix_);
        if (!mid) return false;
        auto k = kind_named(*mid);
        return k && kinds_.holds(*k);
    }

private:
    std::string_view prefix_, suffix_;
    Kinds kinds_;
};

// prefix + kind word + infix + n: "cnt_" + "gun" + 3, "helmet" + "_slot" + 25.
template <Storable T>
class PerKindNumbered {
public:
    using value_type = T;
    consteval PerKindNumbered(std::string_view prefix, std::string_view infix, Kinds kinds, int first,
                              int last)
        : prefix_(prefix), infix_(infix), kinds_(kinds), first_(first), last_(last) {
        detail::check_room(prefix.size() + infix.size() + word(Kind::small_gun).size());
    }

    constexpr Key<T> operator()(Kind k, std::int64_t n) const {
        Name s;
        s.append(prefix_).append(word(k)).append(infix_).append_number(n);
        return Key<T>::made(s);
    }

    constexpr int first() const { return first_; }
    constexpr int last() const { return last_; }

    template <class F>
    constexpr void each(F&& f) const {
        for (Kind k : kKinds)
            if (kinds_.holds(k))
                for (int n = first_; n <= last_; ++n) f(AnyKey((*this)(k, n)));
    }
    constexpr bool spells(std::string_view s) const {
        if (s.substr(0, prefix_.size()) != prefix_) return false;
        const std::string_view rest = s.substr(prefix_.size());
        for (Kind k : kKinds) {
            if (!kinds_.holds(k)) continue;
            auto mid = detail::between(rest, word(k), "");
            if (!mid || mid->substr(0, infix_.size()) != infix_) continue;
            auto n = detail::number_of(mid->substr(infix_.size()));
            if (n && *n >= first_ && *n <= last_) return true;
        }
        return false;
    }

private:
    std::string_view prefix_, infix_;
    Kinds kinds_;
    int first_, last_;
};

}  // namespace keys

// A table's list: KEY(type, spelling) for a key, FAMILY(family type, name, arguments...) for a
// family. The spelling is the C++ name, so a key declared twice does not compile.
#define IDLEFIRE_DECLARE_KEY(T, id) inline constexpr ::keys::Key<T> id{#id};
#define IDLEFIRE_DECLARE_FAMILY(F, id, ...) inline constexpr F id{__VA_ARGS__};
#define IDLEFIRE_VISIT_KEY(T, id) visit(std::string_view(#id), ::keys::AnyKey(id));
#define IDLEFIRE_VISIT_FAMILY(F, id, ...) \
    id.each([&](const ::keys::AnyKey& k) { visit(std::string_view(#id), k); });
#define IDLEFIRE_SPELLS_KEY(T, id) \
    if (id.name() == spelling) return ::keys::type_of<T>;
#define IDLEFIRE_SPELLS_FAMILY(F, id, ...) \
    if (id.spells(spelling)) return ::keys::type_of<F::value_type>;

// Declares a table's keys and `<table>_table`: each(visit) calls visit(declared name, key) for
// every key (each number of a family's range); type_spelled(s) is the type of the key spelled s.
#define IDLEFIRE_KEY_TABLE(table, LIST)                                                        \
    LIST(IDLEFIRE_DECLARE_KEY, IDLEFIRE_DECLARE_FAMILY)                                        \
    struct table##_table {                                                                     \
        static constexpr std::string_view title = #table;                                      \
        template <class F>                                                                     \
        static constexpr void each(F&& visit) {                                                \
            LIST(IDLEFIRE_VISIT_KEY, IDLEFIRE_VISIT_FAMILY)                                    \
        }                                                                                      \
        static constexpr std::optional<::keys::Type> type_spelled(std::string_view spelling) { \
            LIST(IDLEFIRE_SPELLS_KEY, IDLEFIRE_SPELLS_FAMILY)                                  \
            return std::nullopt;                                                               \
        }                                                                                      \
    };
