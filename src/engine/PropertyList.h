#pragma once
// Property-list reader (and a small XML writer) for level files, asset files,
// sprite sheets and quiz content.
//
// [X] XML plists: plist/dict/array/key/string/integer/real/true/false/date/data,
//     the five named entities and numeric character references, CDATA, comments
// [X] binary plists "bplist00": every object kind of property lists (sets read
//     as arrays, UIDs as integers), ASCII and UTF-16 strings
// [X] bad input reads as empty with one log line naming the file and the fault:
//     truncation, wrong root kind, a key without a value, unknown elements,
//     out-of-range or cyclic references, nesting deeper than kMaxDepth
// [X] bounded work: no recursion past kMaxDepth, binary files that share
//     objects may expand to at most a fixed multiple of their size
// [ ] no document type declarations: entities declared in a DTD are refused,
//     never expanded; no external anything is ever fetched
// [ ] no UTF-16 XML (every file of ours is UTF-8), no old-style text plists
//
// Leaves keep their text; see Value.h for the text of each kind. The XML form
// is read in PropertyListXml.cpp (our own reader: docs/property-lists.md says
// why), the binary form in PropertyListBinary.cpp, writing in PropertyListWriter.cpp.

#include <string>
#include <string_view>

#include "engine/Value.h"

namespace qw {

class PropertyList {
 public:
  static constexpr int kMaxDepth = 256;  // containers inside containers; level files use about 20
  // The largest level file is under 0.5 MB; parsing takes about eight times
  // the file's size, so a bigger one is refused before it can exhaust memory.
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  // From a full path; a missing or malformed file, or a root of the other kind,
  // reads as empty after one log line.
  [[nodiscard]] static ValueMap readDictionary(const std::string& fullPath);
  [[nodiscard]] static ValueVector readArray(const std::string& fullPath);

  // From bytes in memory (XML or binary, told apart by the "bplist" magic).
  // `name` identifies the source in log lines.
  [[nodiscard]] static ValueMap readDictionaryFromBuffer(std::string_view bytes,
                                                         std::string_view name = "(memory)");
  [[nodiscard]] static ValueVector readArrayFromBuffer(std::string_view bytes,
                                                       std::string_view name = "(memory)");

  // Any root kind; the null value after one log line on failure.
  [[nodiscard]] static Value read(std::string_view bytes, std::string_view name = "(memory)");
  // The same, keeping `bytes` so that long strings of the tree point into them
  // rather than each holding a copy (see ValueSource): for a big file read
  // once, like a level, whose tree is dropped soon after.
  [[nodiscard]] static Value readKeepingText(std::string bytes, std::string_view name = "(memory)");

  // An XML plist of `root`, tab-indented. Null values inside containers are
  // left out (a plist cannot hold them).
  [[nodiscard]] static std::string writeXml(const Value& root);
};

}  // namespace qw
