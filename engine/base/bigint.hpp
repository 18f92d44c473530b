#pragma once
// Arbitrary-precision signed integer on GMP. Division and remainder truncate toward zero.
#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class BigInt {
public:
    BigInt() = default;
    // Implicit from every integer type (int, int64_t, uint64_t, ...), so counters mix freely.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    BigInt(I v) {  // NOLINT: implicit from integers is wanted
        if constexpr (std::is_signed_v<I>) {
            static_assert(sizeof(I) <= sizeof(long));
            v_ = static_cast<long>(v);
        } else {
            static_assert(sizeof(I) <= sizeof(unsigned long));
            v_ = static_cast<unsigned long>(v);
        }
    }
    explicit BigInt(mpz_class v) : v_(std::move(v)) {}

    // Strict decimal: an optional leading '+' or '-', then one or more digits; nothing else.
    static std::optional<BigInt> parse(std::string_view text);
    // A spreadsheet cell: the double written with 15 significant digits, then rounded to a
    // whole number with halves away from zero.
    static BigInt from_cell(double cell);

    std::string str() const { return v_.get_str(10); }
    const mpz_class& raw() const { return v_; }

    int sign() const { return sgn(v_); }
    bool is_zero() const { return sgn(v_) == 0; }
    bool fits_int64() const;
    // Clamped to the int64 range.
    std::int64_t to_int64() const;

    // v + v * p / 100, the product exact and the division truncating toward zero.
    BigInt percent_step(const BigInt& p) const;

    BigInt& operator+=(const BigInt& o) { v_ += o.v_; return *this; }
    BigInt& operator-=(const BigInt& o) { v_ -= o.v_; return *this; }
    BigInt& operator*=(const BigInt& o) { v_ *= o.v_; return *this; }
    BigInt& operator/=(const BigInt& o);
    BigInt& operator%=(const BigInt& o);

    friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
    friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
    friend BigInt operator*(BigInt a, const BigInt& b) { return a *= b; }
    // Division by zero yields zero rather than trapping: a broken table must not crash the game.
    friend BigInt operator/(BigInt a, const BigInt& b) { return a /= b; }
    friend BigInt operator%(BigInt a, const BigInt& b) { return a %= b; }
    BigInt operator-() const { return BigInt(mpz_class(-v_)); }

    friend bool operator==(const BigInt& a, const BigInt& b) { return cmp(a.v_, b.v_) == 0; }
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
        int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    mpz_class v_;
};

}  // namespace engine
