/*
 * Checks that the quick decimal reader gives exactly the number std::from_chars gives, or else
 * declines to answer. Texts go through read first, and only an accepted one is asked for a double
 * and a float; each answer is then compared with a full parse of the same text. Fixed forms,
 * seeded random decimals and forms that must be refused are covered, and the last test reads
 * numbers through Value leaves instead.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "engine/ShortDecimal.h"
#include "engine/Value.h"

namespace qw {
namespace {

template <class Number, class Bits>
void expectBitsOfFullParse(std::string_view text, const ShortDecimal& decimal, Number quick) {
  // Comparing bits rather than values tells -0.0 from 0.0, which == treats as equal. The end
  // pointers must match too: for "-1.5," both parsers have to stop at the comma.
  Number full = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), full);
  ASSERT_EQ(result.ptr, decimal.end) << text;
  EXPECT_EQ(std::bit_cast<Bits>(quick), std::bit_cast<Bits>(full)) << text;
}

// The quick reading must agree bit for bit with a full correctly-rounded parse
// wherever it answers; the rest is the general parser's. True when it gave a
// float.
bool expectSameAsFullParse(std::string_view text) {
  ShortDecimal decimal;
  if (!decimal.read(text.data(), text.data() + text.size())) return false;
  double quickDouble = 0.0;
  if (decimal.toDouble(quickDouble)) expectBitsOfFullParse<double, std::uint64_t>(text, decimal, quickDouble);
  float quickFloat = 0.0f;
  if (!decimal.toFloat(quickFloat)) return false;
  expectBitsOfFullParse<float, std::uint32_t>(text, decimal, quickFloat);
  return true;
}

TEST(ShortDecimal, AgreesWithTheFullParseOnTheFormsFilesUse) {
  for (const char* text : {"0",
                           "-0",
                           "0.0",
                           "-0.0",
                           "255.0",
                           "0.5",
                           "75.8",
                           "-20",
                           "2.2414",
                           "0.8921",
                           "5.",
                           "16777216",
                           "16777217",
                           "0.1",
                           "0.3",
                           "3.4028234",
                           "1.17549435",
                           "0.0000000001",
                           "123456789012345678",
                           "9007199254740993",
                           "0.30000000000000004",
                           "-1.5,"}) {
    // The result is dropped on purpose, since declining is fine here: 16777217 gets no float, yet
    // any answer given is still compared.
    expectSameAsFullParse(text);
  }
  // The forms of level files take the quick way.
  for (const char* text : {"0.5", "75.8", "-20", "2.2414", "255.0"})
    EXPECT_TRUE(expectSameAsFullParse(text)) << text;
}

TEST(ShortDecimal, AgreesWithTheFullParseOnRandomDecimals) {
  std::mt19937_64 random(21);
  for (int i = 0; i < 200000; ++i) {
    // A count of 0 or 1 both yield one integer digit, because the first is appended before the
    // loop. Texts therefore have 1 to 8 integer digits and 0 to 11 decimals.
    const int integerDigits = static_cast<int>(random() % 9);
    const int fractionDigits = static_cast<int>(random() % 12);
    std::string digits = (random() % 2) ? "-" : "";
    digits += std::to_string(random() % 10);
    for (int d = 1; d < integerDigits; ++d) digits += static_cast<char>('0' + random() % 10);
    if (fractionDigits > 0) {
      digits += '.';
      for (int d = 0; d < fractionDigits; ++d) digits += static_cast<char>('0' + random() % 10);
    }
    expectSameAsFullParse(digits);
    // A failed ASSERT leaves only the helper, so without this one fault could be reported up to
    // 200000 times.
    if (HasFailure()) return;
  }
}

TEST(ShortDecimal, LeavesOtherFormsToTheFullParse) {
  ShortDecimal decimal;
  for (std::string_view text : {"", "-", ".5", "1e3", "1.5E-2", "abc", "+1", "1234567890123456789"}) {
    EXPECT_FALSE(decimal.read(text.data(), text.data() + text.size())) << text;
  }
  // Too many digits or places for an exact quotient: no answer, no guess.
  const std::string_view longMantissa = "16777217";
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so read accepts it but
  // toFloat must decline.
  ASSERT_TRUE(decimal.read(longMantissa.data(), longMantissa.data() + longMantissa.size()));
  float ignored = 0.0f;
  EXPECT_FALSE(decimal.toFloat(ignored));
  const std::string_view manyPlaces = "0.00000000001";
  // Eleven places would mean dividing by 10^11, while 10^10 is the largest power of ten a float
  // holds exactly.
  ASSERT_TRUE(decimal.read(manyPlaces.data(), manyPlaces.data() + manyPlaces.size()));
  EXPECT_FALSE(decimal.toFloat(ignored));
}

TEST(ShortDecimal, LeafReadingsKeepHexadecimalAndLeadingNumbers) {
  EXPECT_EQ(Value::leaf(Value::Type::Integer, "0x1F").asDouble(), 31.0);
  EXPECT_EQ(Value::leaf(Value::Type::Integer, "-0X10").asDouble(), -16.0);
  EXPECT_EQ(Value::leaf(Value::Type::String, "12.5 apples").asDouble(), 12.5);
  EXPECT_EQ(Value::leaf(Value::Type::Real, "0.1").asFloat(), static_cast<float>(0.1));
}

}  // namespace
}  // namespace qw
