/*
 * Moves typed values between the game and the preference store, using the store's integer or text
 * form that suits the key's type. Big integers are written as decimal text and read back through
 * parse_stored, which get and parsed share, so both treat a broken text alike. The two put forms
 * for mixed values check the value against the key's declared type before detail::put writes it.
 * Writing a value does not save it; that is a separate call.
 */
#include "game/core/store.hpp"

#include <set>
#include <variant>

#include "engine/base/bigint.hpp"
#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"

namespace game::store {

namespace {

// A broken text is told once per key: a reader may look at it every frame.
void log_broken(std::string_view name, std::string_view text) {
    // Kept for the whole run, so a key whose text breaks again in another way is not logged a
    // second time.
    static std::set<std::string, std::less<>> told;
    if (told.count(name)) return;
    told.emplace(name);
    engine::log("store: \"" + std::string(name) + "\" holds \"" + std::string(text) +
                "\", not a decimal integer; read as 0 and not written over");
}

std::optional<engine::BigInt> parse_stored(const engine::Prefs& p, std::string_view name) {
    std::string t = p.get_text(name);
    auto v = engine::BigInt::parse(t);
    // An empty text gives no value either, but it is not logged as broken.
    if (!v && !t.empty()) log_broken(name, t);
    return v;
}

}  // namespace

engine::Prefs& prefs() { return engine::app().prefs; }

namespace detail {
void put(engine::Prefs& p, std::string_view name, std::int32_t v) { p.set_int(name, v); }
void put(engine::Prefs& p, std::string_view name, std::uint64_t v) { p.set_u64(name, v); }
void put(engine::Prefs& p, std::string_view name, const std::string& v) { p.set_text(name, v); }
void put(engine::Prefs& p, std::string_view name, const engine::BigInt& v) { p.set_text(name, v.str()); }
}  // namespace detail

std::int32_t get(const engine::Prefs& p, const Key<std::int32_t>& k) { return p.get_int(k.name()); }
std::uint64_t get(const engine::Prefs& p, const Key<std::uint64_t>& k) { return p.get_u64(k.name()); }
std::string get(const engine::Prefs& p, const Key<std::string>& k) { return p.get_text(k.name()); }
engine::BigInt get(const engine::Prefs& p, const Key<engine::BigInt>& k) {
    auto v = parse_stored(p, k.name());
    return v ? *v : engine::BigInt();
}

void save() { prefs().save(); }
void checkpoint() { prefs().checkpoint(); }

bool put(engine::Prefs& p, const keys::AnyKey& k, const engine::Prefs::Value& v) {
    const std::string_view name = k.spelling();
    // Stays false for a type that no case names, so such a value is refused.
    bool fits = false;
    switch (k.type) {
        case keys::Type::int32:
            fits = std::holds_alternative<std::int32_t>(v);
            break;
        case keys::Type::uint64:
            fits = std::holds_alternative<std::uint64_t>(v);
            break;
        case keys::Type::text:
            fits = std::holds_alternative<std::string>(v);
            break;
        case keys::Type::big:
            // The parse is only a test; what gets written is the text as it came, not a form
            // rebuilt from the number.
            fits = std::holds_alternative<std::string>(v) && engine::BigInt::parse(std::get<std::string>(v));
            break;
    }
    if (!fits) {
        engine::log("store: a value of another type for \"" + std::string(name) + "\" (" +
                    std::string(keys::type_name(k.type)) + "); not written");
        return false;
    }
    // The alternative held in v picks the detail::put overload, and the switch has already matched
    // it to the key's type.
    std::visit([&](const auto& value) { detail::put(p, name, value); }, v);
    return true;
}

bool put(engine::Prefs& p, std::string_view spelling, const engine::Prefs::Value& v) {
    auto type = keys::type_spelled(spelling);
    if (!type) {
        engine::log("store: \"" + std::string(spelling) + "\" is no declared key; not written");
        return false;
    }
    keys::Name name;
    name.append(spelling);
    return put(p, keys::AnyKey::of(name, *type), v);
}

std::optional<engine::BigInt> parsed(const Key<engine::BigInt>& k) { return parse_stored(prefs(), k.name()); }

// Not parsed: a broken text comes back as it stands, and nothing is logged.
std::string text(const Key<engine::BigInt>& k) { return prefs().get_text(k.name()); }

bool add(const Key<std::int32_t>& k, std::int64_t amount) {
    std::int32_t now = get(k);
    std::int32_t sum = engine::add_int32(now, amount);
    set(k, sum);
    // Subtracted in 64 bits, where the difference cannot overflow. With now 2147483000 and amount
    // 1000 the sum is held at 2147483647, the difference is 647, and the result is false; the held
    // sum has been stored all the same.
    return std::int64_t{sum} - now == amount;
}

}  // namespace game::store
