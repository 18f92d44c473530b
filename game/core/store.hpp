#pragma once
// The game's typed access to the preference store: every read and write names a key of the
// tables in common/keys, and the value has that key's type.
//
//   store::set(keys::stage, 3);
//   if (store::get(keys::boss_auto) == 1) ...
//   store::save();
//
// The calls without a store act on the running engine's (engine::app().prefs). Big integers are
// kept as decimal text: get() reads a missing or broken text as 0 (a broken one is logged once),
// parsed() tells a broken text apart, so a writer can leave it as it is. Code that reads or writes
// a big-integer key includes engine/base/bigint.hpp.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "common/keys/all.hpp"
#include "engine/prefs.hpp"

namespace game::store {

using keys::Key;

// The running engine's store.
engine::Prefs& prefs();

namespace detail {
template <class V, class T>
constexpr bool fits() {
    using U = std::remove_cvref_t<V>;
    if constexpr (std::same_as<T, engine::BigInt>)
        return std::same_as<U, engine::BigInt> || (std::integral<U> && !std::same_as<U, bool>);
    else
        return requires(V&& v) { T{std::forward<V>(v)}; };
}
void put(engine::Prefs& p, std::string_view name, std::int32_t v);
void put(engine::Prefs& p, std::string_view name, std::uint64_t v);
void put(engine::Prefs& p, std::string_view name, const std::string& v);
void put(engine::Prefs& p, std::string_view name, const engine::BigInt& v);
}  // namespace detail

// A value converts to T without narrowing: store::set(keys::step, std::int64_t{5}) does not
// compile, nor does a text for a number. A big integer takes whole numbers only.
template <class V, class T>
concept Fits = detail::fits<V, T>();

std::int32_t get(const engine::Prefs& p, const Key<std::int32_t>& k);
std::uint64_t get(const engine::Prefs& p, const Key<std::uint64_t>& k);
std::string get(const engine::Prefs& p, const Key<std::string>& k);
engine::BigInt get(const engine::Prefs& p, const Key<engine::BigInt>& k);

template <class T>
T get(const Key<T>& k) {
    return get(prefs(), k);
}

template <class T, class V>
requires Fits<V, T>
void set(engine::Prefs& p, const Key<T>& k, V&& v) { detail::put(p, k.name(), T{std::forward<V>(v)}); }
template <class T, class V>
requires Fits<V, T>
void set(const Key<T>& k, V&& v) { set(prefs(), k, std::forward<V>(v)); }

// Whether the store holds the key, whatever the type of what it holds.
template <class T>
bool has(const engine::Prefs& p, const Key<T>& k) {
    return p.has_key(k.name());
}
template <class T>
bool has(const Key<T>& k) {
    return has(prefs(), k);
}
inline bool has(const engine::Prefs& p, const keys::AnyKey& k) { return p.has_key(k.spelling()); }

template <class T>
void erase(engine::Prefs& p, const Key<T>& k) {
    p.delete_key(k.name());
}
template <class T>
void erase(const Key<T>& k) {
    erase(prefs(), k);
}

// Marks the running engine's store for writing (see engine::Prefs::save).
void save();
// Has what was saved written to disk at the end of this frame, whatever the pace of writes (the
// state an upload carries is on the device first).
void checkpoint();
// set(k, v), then save().
template <class T, class V>
requires Fits<V, T>
void save(const Key<T>& k, V&& v) {
    set(k, std::forward<V>(v));
    save();
}

// The stored big integer when its text is one; nothing when it is missing, empty or broken (a
// broken text is logged once).
std::optional<engine::BigInt> parsed(const Key<engine::BigInt>& k);
// A big integer's text as it is stored: what the requests carry.
std::string text(const Key<engine::BigInt>& k);

// A value of a table that mixes types (the first-run defaults, a restored login record): written
// only with the type its key is declared with; false, logged and nothing written otherwise. A big
// integer comes as its decimal text.
bool put(engine::Prefs& p, const keys::AnyKey& k, const engine::Prefs::Value& v);
// The same for a key named by its spelling, which a table must declare.
bool put(engine::Prefs& p, std::string_view spelling, const engine::Prefs::Value& v);

// The low-power screen is up: the stored "lowpower" is not 0.
inline bool low_power() { return get(keys::lowpower) != 0; }

// Adds to a 32-bit counter, held to the 32-bit range (engine::add_int32); false when the sum was
// held at an end of it. Not saved.
bool add(const Key<std::int32_t>& k, std::int64_t amount);

}  // namespace game::store
