#pragma once
// Reading of short plain decimals ("0.5", "-20", "75.8", "2.2414"), the form of
// nearly every number in level and sheet files, without the general parser.
//
// A text qualifies when it is an optional '-', at least one digit, and an
// optional '.' with digits, at most 18 digits in all and not followed by an
// exponent. The value is then mantissa / 10^fractionDigits exactly, and
// dividing two exactly held numbers rounds once, correctly: the answer is the
// same as a full correctly-rounded parse whenever the caller's limits hold
// (see toFloat and toDouble). Anything else is left to the general parser.

#include <cstdint>

namespace qw {

struct ShortDecimal {
  std::uint64_t mantissa = 0;
  int fractionDigits = 0;
  bool negative = false;
  const char* end = nullptr;  // just past the number

  // From `p`; false when the text does not qualify.
  [[nodiscard]] bool read(const char* p, const char* last) noexcept {
    negative = p != last && *p == '-';
    if (negative) ++p;
    const char* const digitsStart = p;
    std::uint64_t m = 0;
    int digits = 0;
    while (p != last && *p >= '0' && *p <= '9') {
      m = m * 10 + static_cast<std::uint64_t>(*p - '0');
      ++p;
      ++digits;
    }
    if (p == digitsStart) return false;
    int fraction = 0;
    if (p != last && *p == '.') {
      ++p;
      while (p != last && *p >= '0' && *p <= '9') {
        m = m * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
        ++fraction;
      }
      digits += fraction;
    }
    if (digits > 18) return false;
    if (p != last && (*p == 'e' || *p == 'E')) return false;
    mantissa = m;
    fractionDigits = fraction;
    end = p;
    return true;
  }

  // Exact when the mantissa and the power of ten are both held exactly by a
  // float (2^24 and 10^10).
  [[nodiscard]] bool toFloat(float& out) const noexcept {
    constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (mantissa > (std::uint64_t{1} << 24) || fractionDigits > 10) return false;
    const float magnitude = static_cast<float>(mantissa) / kPowers[fractionDigits];
    out = negative ? -magnitude : magnitude;
    return true;
  }

  // Likewise for a double (2^53 and 10^22).
  [[nodiscard]] bool toDouble(double& out) const noexcept {
    constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa > (std::uint64_t{1} << 53) || fractionDigits > 22) return false;
    const double magnitude = static_cast<double>(mantissa) / kPowers[fractionDigits];
    out = negative ? -magnitude : magnitude;
    return true;
  }
};

}  // namespace qw
