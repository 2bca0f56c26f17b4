#pragma once
// The one UTF-8 encoder: text that reaches us as code points (character
// references in XML, UTF-16 strings of binary property lists, the shaper's
// reordered runs) goes back to UTF-8 here.
//
// [X] every code point up to U+10FFFF in its shortest form
// [X] a surrogate or a value past U+10FFFF becomes U+FFFD: the output is always
//     valid UTF-8, whatever the caller was handed
// [ ] decoding lives with the one reader that needs it (the text renderer)

#include <string>

namespace qw {

inline void appendUtf8(std::string& out, char32_t codePoint) {
  if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = 0xFFFD;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace qw
