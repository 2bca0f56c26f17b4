/*
 * Runs appendUtf8 over code points at the edges of each encoded length, and over values that
 * cannot be encoded, comparing the exact bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf8.h"

namespace qw {
namespace {

TEST(Utf8Test, EachCodePointInItsShortestFormAndNothingInvalidOut) {
  struct Case {
    char32_t codePoint;
    // A std::string rather than a C string, because the row for U+0000 expects one zero byte.
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x0627, "\xD8\xA7"},  // Arabic alef
      {0x011F, "\xC4\x9F"},  // Turkish soft g
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // Not characters: a lone surrogate, past the last plane.
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    // The leading character shows that existing text is kept.
    std::string out = "<";
    appendUtf8(out, c.codePoint);
    EXPECT_EQ(out, "<" + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

}  // namespace
}  // namespace qw
