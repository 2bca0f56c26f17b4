#pragma once
// Inside the property-list reader: the two forms' parsers and the fault they
// throw. PropertyList.cpp picks the form, catches the fault and logs it once.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace qw::plist {

inline constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
inline constexpr std::size_t kMessageTextLimit = 48;  // characters of file text quoted in a message

// Thrown inside a reader only, caught at the entry points: parsers unwind in one
// step instead of threading a status through every level.
struct ParseError {
  std::size_t offset;  // into the XML text, or kNoOffset
  std::string message;
};

// Each throws ParseError (or std::bad_alloc) on a fault. With a source (whose
// text is `text`), long plain strings point into it instead of being copied.
Value parseXml(std::string_view text, ValueSource* source = nullptr);
Value parseBinary(std::string_view bytes);

}  // namespace qw::plist
