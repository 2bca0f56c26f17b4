// The binary form of property lists ("bplist00").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/PropertyList.h"
#include "engine/PropertyListParse.h"
#include "engine/Utf8.h"

namespace qw {
namespace {

using plist::kNoOffset;
using plist::ParseError;

//
// Layout: "bplist00", the objects, an offset table (one big-endian offset per
// object), and a 32-byte trailer: 6 unused bytes, the offset width, the
// reference width, then 64-bit object count, top object and table offset.

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Shifts the count to start at 0000-03-01, so that the leap day is the last day of a counted
  // year and eras of 146097 days (400 years) repeat exactly. Day 0 becomes 719468: era 4, dayOfEra
  // 135080, yearOfEra 369.
  days += 719468;
  // Rounds towards minus infinity: plain division would put day -1 into era 0 and make dayOfEra
  // negative, which the unsigned cast would wrap.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March here, and the 153 days of five months give their lengths without a
  // table. Day 306 of the year yields monthIndex 10 and day 1, hence January.
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  // January and February belong to the counted year that began the March before, so they add one:
  // 369 + 4 * 400 + 1 = 1970.
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Walks the object graph from the top object and builds the tree by value, so an object referenced
// twice is read twice. parse() checks the trailer first and sets the fields the other methods rely
// on; object() then dispatches on the marker byte, and array() and dictionary() call it back for
// their items. Faults in the bytes throw through fail(), which ends the whole read.
class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes)
      : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size()) {}

  Value parse() {
    constexpr std::size_t kTrailerBytes = 32;
    if (size_ < 8 + 1 + 1 + kTrailerBytes) fail("binary plist too short");
    if (std::memcmp(data_, "bplist00", 8) != 0) fail("unsupported binary plist version");
    const std::uint8_t* trailer = data_ + size_ - kTrailerBytes;
    offsetWidth_ = trailer[6];
    referenceWidth_ = trailer[7];
    objectCount_ = bigEndian(trailer + 8, 8);
    const std::uint64_t top = bigEndian(trailer + 16, 8);
    tableOffset_ = bigEndian(trailer + 24, 8);
    const std::uint64_t trailerStart = size_ - kTrailerBytes;
    if (offsetWidth_ < 1 || offsetWidth_ > 8 || referenceWidth_ < 1 || referenceWidth_ > 8) {
      fail("binary plist trailer has bad integer widths");
    }
    if (objectCount_ == 0) fail("binary plist holds no objects");
    if (top >= objectCount_) fail("binary plist top object " + std::to_string(top) + " out of range");
    // The first 8 bytes are the magic and at least one object must follow, so 9 is the lowest
    // table start. This also keeps the subtraction below from wrapping.
    if (tableOffset_ < 9 || tableOffset_ > trailerStart) fail("binary plist offset table out of range");
    // Divides instead of multiplying, since a count from the file times the width could overflow.
    // After this check, object() may index the table with any ref below objectCount_.
    if (objectCount_ > (trailerStart - tableOffset_) / offsetWidth_) {
      fail("binary plist offset table runs past the trailer");
    }
    inProgress_.assign(static_cast<std::size_t>(objectCount_), 0);
    // Objects may be shared, so a small file can stand for a huge tree; allow
    // what real files need (they share keys and short strings) and no more.
    // At most about 2 million values (some 100 MB) and 64 MB of text, however
    // the file is built; a level file holds some 50 000 values.
    constexpr std::uint64_t kValueCeiling = std::uint64_t{1} << 21;
    constexpr std::uint64_t kByteCeiling = std::uint64_t{1} << 26;
    // A 1000-byte file may expand to 16 * 1000 + 4096 = 20096 values and 81536 bytes of text; from
    // 130816 bytes up the value ceiling applies.
    valueBudget_ = std::min<std::uint64_t>(16 * std::uint64_t{size_} + 4096, kValueCeiling);
    byteBudget_ = std::min<std::uint64_t>(16 * std::uint64_t{size_} + (std::uint64_t{1} << 16), kByteCeiling);
    return object(top, 0);
  }

 private:
  [[noreturn]] static void fail(std::string message) { throw ParseError{kNoOffset, std::move(message)}; }

  static std::uint64_t bigEndian(const std::uint8_t* at, unsigned width) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = (value << 8) | at[i];
    return value;
  }

  void need(std::uint64_t position, std::uint64_t count, std::uint64_t object) const {
    // Objects must end at or before the offset table. Testing position first keeps the subtraction
    // from wrapping, and position + count is not formed because it could overflow.
    if (position > tableOffset_ || count > tableOffset_ - position) overrun(object);
  }

  [[noreturn]] static void overrun(std::uint64_t object) {
    fail("binary plist object " + std::to_string(object) + " runs past the object area");
  }

  void charge(std::uint64_t values, std::uint64_t bytes) {
    if (values > valueBudget_ || bytes > byteBudget_) {
      fail("binary plist expands to too many values (shared objects repeated too often)");
    }
    valueBudget_ -= values;
    byteBudget_ -= bytes;
  }

  std::uint64_t length(std::uint64_t& position, unsigned low, std::uint64_t object) const {
    // A nibble below 15 is the length itself; 15 means an integer object follows and holds it.
    // After marker 0x5F, the bytes 0x10 0x20 have width 1 and give 32. On return, position is at
    // the first byte of the contents.
    if (low != 0xF) return low;
    need(position, 1, object);
    const std::uint8_t marker = data_[position++];
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) {
      fail("binary plist object " + std::to_string(object) + " has a bad length");
    }
    const unsigned width = 1u << (marker & 0xF);
    need(position, width, object);
    const std::uint64_t value = bigEndian(data_ + position, width);
    position += width;
    return value;
  }

  std::uint64_t reference(std::uint64_t position) const {
    // Unchecked here: array() and dictionary() have compared the count with the room left before
    // they call this.
    return bigEndian(data_ + position, referenceWidth_);
  }

  Value object(std::uint64_t ref, int depth) {
    if (ref >= objectCount_) {
      fail("binary plist reference " + std::to_string(ref) + " out of range (" +
           std::to_string(objectCount_) + " objects)");
    }
    const std::uint64_t offset = bigEndian(data_ + tableOffset_ + ref * offsetWidth_, offsetWidth_);
    // An offset below 8 would lie in the magic, and one at or past the table would read table
    // bytes as an object.
    if (offset < 8 || offset >= tableOffset_) {
      fail("binary plist object " + std::to_string(ref) + " has offset " + std::to_string(offset) +
           " out of range");
    }
    // Charged on each visit, not once per object, which is what bounds the repetition of shared
    // objects.
    charge(1, 0);
    const std::uint8_t marker = data_[offset];
    const unsigned high = marker >> 4;
    const unsigned low = marker & 0xF;
    std::uint64_t position = offset + 1;

    switch (high) {
      case 0x0:
        if (low == 0x8) return Value(false);
        if (low == 0x9) return Value(true);
        break;
      case 0x1:
        return integer(ref, position, low);
      case 0x2:
        // The low nibble is the base-2 logarithm of the width: 2 is a 4-byte float, 3 an 8-byte
        // double.
        if (low == 2) {
          need(position, 4, ref);
          const auto bits = static_cast<std::uint32_t>(bigEndian(data_ + position, 4));
          float number = 0.0f;
          std::memcpy(&number, &bits, 4);
          return Value(number);
        }
        if (low == 3) return Value(readDouble(position, ref));
        break;
      case 0x3:
        if (low == 3) return Value::leaf(Value::Type::Date, dateText(readDouble(position, ref), ref));
        break;
      case 0x4:
      case 0x5: {
        const std::uint64_t count = length(position, low, ref);
        need(position, count, ref);
        charge(0, count);
        std::string bytes(reinterpret_cast<const char*>(data_ + position), static_cast<std::size_t>(count));
        return Value::leaf(high == 0x4 ? Value::Type::Data : Value::Type::String, std::move(bytes));
      }
      case 0x6:
        return utf16String(ref, position, low);
      case 0x8: {
        const unsigned width = low + 1;
        need(position, width, ref);
        return Value(static_cast<unsigned long long>(bigEndian(data_ + position, width)));
      }
      case 0xA:
      case 0xC:
        return array(ref, position, low, depth + 1);
      case 0xD:
        return dictionary(ref, position, low, depth + 1);
      default:
        break;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", marker);
    fail("binary plist object " + std::to_string(ref) + " has unsupported type " + hex);
  }

  double readDouble(std::uint64_t position, std::uint64_t ref) const {
    need(position, 8, ref);
    const std::uint64_t bits = bigEndian(data_ + position, 8);
    double number = 0.0;
    std::memcpy(&number, &bits, 8);
    return number;
  }

  Value integer(std::uint64_t ref, std::uint64_t position, unsigned low) const {
    if (low > 4) fail("binary plist integer " + std::to_string(ref) + " has a bad width");
    const unsigned width = 1u << low;
    need(position, width, ref);
    // Widths 1, 2 and 4 are unsigned, so the byte 0xFF reads as 255. The 8-byte form below is
    // two's complement, and eight 0xFF bytes read as -1.
    if (width < 8) return Value(static_cast<long long>(bigEndian(data_ + position, width)));
    if (width == 8) return Value(static_cast<long long>(bigEndian(data_ + position, 8)));
    // 128-bit: only the range of 64 bits is meaningful (unsigned, or sign-extended).
    const std::uint64_t high = bigEndian(data_ + position, 8);
    const std::uint64_t lowBits = bigEndian(data_ + position + 8, 8);
    if (high == 0) return Value(static_cast<unsigned long long>(lowBits));
    // The top bit of the low half must agree with the sign extension; otherwise the number is
    // below the range of a signed 64-bit integer.
    if (high == ~std::uint64_t{0} && (lowBits >> 63) != 0) return Value(static_cast<long long>(lowBits));
    fail("binary plist integer " + std::to_string(ref) + " does not fit 64 bits");
  }

  Value utf16String(std::uint64_t ref, std::uint64_t position, unsigned low) {
    const std::uint64_t units = length(position, low, ref);
    if (units > (tableOffset_ - position) / 2) overrun(ref);
    // A unit outside a surrogate pair takes at most 3 bytes of UTF-8, and a pair takes 4 for its
    // two units, so this charge covers the worst case.
    charge(0, units * 3);
    std::string text;
    text.reserve(static_cast<std::size_t>(units));
    for (std::uint64_t i = 0; i < units; ++i) {
      std::uint32_t unit = static_cast<std::uint32_t>(bigEndian(data_ + position + 2 * i, 2));
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
        const auto next = static_cast<std::uint32_t>(bigEndian(data_ + position + 2 * (i + 1), 2));
        if (next >= 0xDC00 && next <= 0xDFFF) {
          // Each half of the pair carries 10 bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
          // 0x1F600. The extra step of i then passes over the second half.
          unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
          ++i;
        }
      }
      if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;  // a lone surrogate
      appendUtf8(text, unit);
    }
    return Value::leaf(Value::Type::String, std::move(text));
  }

  void enter(std::uint64_t ref, int depth) {
    if (depth > PropertyList::kMaxDepth) {
      fail("binary plist containers nested deeper than " + std::to_string(PropertyList::kMaxDepth) +
           " levels");
    }
    // The marks cover the containers open on the current path, so an array may list one object
    // twice, while a cycle is refused at its first repeat.
    if (inProgress_[static_cast<std::size_t>(ref)] != 0) {
      fail("binary plist object " + std::to_string(ref) + " contains itself");
    }
    inProgress_[static_cast<std::size_t>(ref)] = 1;
  }

  void leave(std::uint64_t ref) { inProgress_[static_cast<std::size_t>(ref)] = 0; }

  Value array(std::uint64_t ref, std::uint64_t position, unsigned low, int depth) {
    const std::uint64_t count = length(position, low, ref);
    if (count > (tableOffset_ - position) / referenceWidth_) overrun(ref);
    charge(count, 0);  // before reserving, so a huge count is refused first
    enter(ref, depth);
    ValueVector items;
    items.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      items.push_back(object(reference(position + i * referenceWidth_), depth));
    }
    leave(ref);
    return Value(std::move(items));
  }

  Value dictionary(std::uint64_t ref, std::uint64_t position, unsigned low, int depth) {
    const std::uint64_t count = length(position, low, ref);
    // Divides by the width and again by 2, because an entry has a key reference and a value
    // reference.
    if (count > (tableOffset_ - position) / referenceWidth_ / 2) overrun(ref);
    charge(count, 0);
    enter(ref, depth);
    std::vector<ValueMap::value_type> entries;
    entries.reserve(static_cast<std::size_t>(count));
    // The key references come first, then the value references. With 3 entries of width 1, keys
    // sit at position to position + 2 and values at position + 3 to position + 5.
    const std::uint64_t valuesStart = position + count * referenceWidth_;
    for (std::uint64_t i = 0; i < count; ++i) {
      Value key = object(reference(position + i * referenceWidth_), depth);
      if (key.getType() != Value::Type::String) {
        fail("binary plist dictionary " + std::to_string(ref) + " has a key that is not a string");
      }
      Value value = object(reference(valuesStart + i * referenceWidth_), depth);
      entries.emplace_back(key.asStringView(), std::move(value));
    }
    leave(ref);
    return Value(ValueMap::fromEntries(std::move(entries)));
  }

  // Dates count seconds from 2001-01-01 00:00:00 UTC.
  static std::string dateText(double seconds, std::uint64_t ref) {
    constexpr double kUnixOffset = 978307200.0;
    constexpr double kLimit = 1e13;  // about 300 000 years either way
    // Checked before the cast below, because converting NaN or a double outside the range of int64
    // is undefined behaviour.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) {
      fail("binary plist date " + std::to_string(ref) + " out of range");
    }
    const auto unixSeconds = static_cast<std::int64_t>(std::floor(seconds + kUnixOffset));
    // Rounds down for times before 1970: second -1 gives day -1 and secondOfDay 86399, so
    // 1969-12-31T23:59:59Z, where plain division would give day 0 and a negative time.
    const std::int64_t days = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400;
    const std::int64_t secondOfDay = unixSeconds - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                  month, day, static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60));
    return text;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  unsigned offsetWidth_ = 0;
  unsigned referenceWidth_ = 0;
  std::uint64_t objectCount_ = 0;
  std::uint64_t tableOffset_ = 0;
  // What is left of the two allowances; charge() lowers them, and nothing raises them again during
  // a read.
  std::uint64_t valueBudget_ = 0;
  std::uint64_t byteBudget_ = 0;
  std::vector<std::uint8_t> inProgress_;  // not vector<bool>: one byte each is cheaper to test
};

}  // namespace

Value plist::parseBinary(std::string_view bytes) { return BinaryReader(bytes).parse(); }

}  // namespace qw
