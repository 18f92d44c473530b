/*
 * Whole-number arithmetic of any size on top of GMP, with conversions from text and table cells
 * and back to 64 bits. Division, remainder and percentage steps cut toward zero, while cells are
 * rounded with halves away from zero. Cases that have no plain answer get a fixed one: bad text
 * gives nullopt, a non-finite cell or a zero divisor gives 0, and a value too large for 64 bits is
 * clamped.
 */
#include "engine/base/bigint.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::optional<BigInt> BigInt::parse(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
    // Refuses empty text and a lone sign, which also makes reading text[0] further down valid.
    if (i == text.size()) return std::nullopt;
    // Digits are checked here because GMP's own parser skips white space inside a number.
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    }
    std::string digits(text.substr(i));
    mpz_class v;
    if (v.set_str(digits, 10) != 0) return std::nullopt;
    if (text[0] == '-') v = -v;
    return BigInt(std::move(v));
}

BigInt BigInt::from_cell(double cell) {
    if (!std::isfinite(cell)) return BigInt();
    // A whole number below 10^15 has at most 15 digits: it is its own 15-digit form (most cells).
    if (std::fabs(cell) < 1e15 && cell == std::trunc(cell)) return BigInt(static_cast<std::int64_t>(cell));
    // "%.14e" writes 15 significant digits: d.dddddddddddddde+XX
    char buf[64];
    // The sign is left out so that the digits sit at fixed places and rounding works on the
    // magnitude. 1234567890123456789 prints as 1.23456789012346e+18, giving digits 123456789012346
    // and exponent 18 - 14 = 4, so the result is 1234567890123460000.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(cell));
    std::string s(buf);
    auto e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    int exp10 = std::stoi(s.substr(e + 1)) - 14;
    mpz_class v(digits, 10);
    if (exp10 >= 0) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(exp10));
        v *= p;
    } else {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(-exp10));
        mpz_class q, r;
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), v.get_mpz_t(), p.get_mpz_t());
        // For 2.5 the quotient is 2 and the remainder exactly half of p, so it becomes 3; -2.5
        // becomes -3 once the sign is back.
        if (2 * r >= p) q += 1;  // halves away from zero
        v = q;
    }
    if (cell < 0) v = -v;
    return BigInt(std::move(v));
}

bool BigInt::fits_int64() const {
    static const mpz_class lo(std::to_string(std::numeric_limits<std::int64_t>::min()), 10);
    static const mpz_class hi(std::to_string(std::numeric_limits<std::int64_t>::max()), 10);
    return v_ >= lo && v_ <= hi;
}

std::int64_t BigInt::to_int64() const {
    if (!fits_int64()) {
        return sign() < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    // get_si returns a long, which must be 64 bits wide or large values would be cut.
    static_assert(sizeof(long) == 8);
    return v_.get_si();
}

// Multiplies before dividing so that only the final fraction is lost: 250 with 15 gives 3750 / 100
// = 37, so 287. A small value may not grow at all: 7 with 10 stays 7.
BigInt BigInt::percent_step(const BigInt& p) const {
    mpz_class prod = v_ * p.v_;
    mpz_class q;
    mpz_tdiv_q_ui(q.get_mpz_t(), prod.get_mpz_t(), 100);
    return BigInt(mpz_class(v_ + q));
}

BigInt& BigInt::operator/=(const BigInt& o) {
    // GMP stops the program on a zero divisor, so that case is answered before the call.
    if (o.is_zero()) {
        v_ = 0;
        return *this;
    }
    mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

BigInt& BigInt::operator%=(const BigInt& o) {
    if (o.is_zero()) {
        v_ = 0;
        return *this;
    }
    // The remainder takes the dividend's sign: -7 by 2 leaves -1, matching the quotient -3.
    mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    return *this;
}

}  // namespace engine
