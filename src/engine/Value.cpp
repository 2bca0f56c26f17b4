/*
 * Stores each property-list leaf as text with a kind tag and converts that text to a number or a
 * flag when a typed reader asks. The anonymous-namespace helpers do the parsing, and integer
 * reading falls back to the double reading for fractions, exponents and overflow. A leaf either
 * owns its string or points into a ValueSource block, which is freed with its last holder. The
 * union member in use is told by type_ and sharesText_ together, so each change of kind ends one
 * member and builds the next. Dictionaries are flat vectors in strict key order, which every
 * lookup and insertion relies on.
 */
#include "engine/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "engine/ShortDecimal.h"

namespace qw {
namespace {

// Returned by reference where a reader has nothing of its own to give: the wrong kind or a missing
// key.
const std::string kEmptyText;
// Texts up to this long sit in the string's own buffer: copying them is free.
const std::size_t kInlineText = std::string().capacity();
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;
const Value kNullValue;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Skips leading white space and a '+' that std::from_chars would not accept.
std::string_view numberStart(std::string_view text) {
  // White space goes first, then a single '+': " +42" becomes "42".
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  return text.substr(i);
}

// "0x1F" and "-0x1f": integers written in hexadecimal, as property-list
// writers may; answers false when the text is not of that form.
bool parseHexInteger(std::string_view digits, std::int64_t& out) {
  // The magnitude is read unsigned and the sign applied afterwards: "-0x10" gives 16, then -16.
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.size() < 3 || digits[0] != '0' || (digits[1] != 'x' && digits[1] != 'X')) return false;
  std::uint64_t magnitude = 0;
  // std::from_chars takes no "0x" prefix, even for base 16, so reading starts two characters in.
  const auto result = std::from_chars(digits.data() + 2, digits.data() + digits.size(), magnitude, 16);
  // No hexadecimal digit after the prefix, as in "0xZZ": not a number of this form.
  if (result.ptr == digits.data() + 2) return false;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The negative range reaches one further than the positive one, so "-0x8000000000000000" is
  // still exact. Anything beyond saturates: "0xFFFFFFFFFFFFFFFF" gives the largest int64.
  if (result.ec == std::errc::result_out_of_range || magnitude > kMax + (negative ? 1u : 0u)) {
    out = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  } else {
    out = negative ? static_cast<std::int64_t>(0u - magnitude) : static_cast<std::int64_t>(magnitude);
  }
  return true;
}

// Tries three readings in order: the short decimal, hexadecimal, then std::from_chars for the
// rest. Hexadecimal must come before from_chars, which would read "0x1F" as 0 and stop at the 'x'.
// Text after the number is allowed.
bool parseLeadingDouble(std::string_view text, double& out) {
  const std::string_view digits = numberStart(text);
  const char* const digitsEnd = digits.data() + digits.size();
  // "0x1F" is hexadecimal, not a zero followed by text.
  if (ShortDecimal decimal; decimal.read(digits.data(), digitsEnd) &&
                            (decimal.end == digitsEnd || (*decimal.end != 'x' && *decimal.end != 'X')) &&
                            decimal.toDouble(out)) {
    return true;
  }
  if (std::int64_t hex = 0; parseHexInteger(digits, hex)) {
    out = static_cast<double>(hex);
    return true;
  }
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves `out` untouched on overflow: saturate like strtod.
    const bool negative = !digits.empty() && digits.front() == '-';
    const double magnitude = std::numeric_limits<double>::infinity();
    // An underflow ("1e-400") also lands here; tell it apart by its exponent sign.
    const auto e = digits.find_first_of("eE");
    // "1e-400" has '-' after its 'e' and gives 0, while "-1e400" has none there and gives minus
    // infinity.
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    out = tiny ? 0.0 : (negative ? -magnitude : magnitude);
    return true;
  }
  // Text without a leading number fails here. "nan" and "inf" are numbers to std::from_chars, so
  // callers must be ready for them.
  return result.ec == std::errc();
}

// Converting a double outside the int64 range is undefined, so the limits are tested before the
// cast. The upper constant rounds to 2^63 as a double, one past the largest int64, hence >= and
// not >.
std::int64_t clampToInt64(double number) {
  if (std::isnan(number)) return 0;
  if (number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(number);
}

// Plain integers are read directly as 64 bits, because a double holds only 53 bits of precision:
// 9007199254740993 would come back as 9007199254740992.
std::int64_t parseLeadingInteger(std::string_view text) {
  const std::string_view digits = numberStart(text);
  std::int64_t number = 0;
  if (parseHexInteger(digits, number)) return number;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, number);
  // from_chars stops "12.7" at the '.', so the text is read again as a double and cut to 12. In "3
  // apples" a space follows, and the 3 stands.
  const bool fractionFollows =
      result.ptr != end && (*result.ptr == '.' || *result.ptr == 'e' || *result.ptr == 'E');
  if (result.ec == std::errc() && !fractionFollows) return number;
  // "12.7", "1e3", ".5" and integers too long for 64 bits go through the double reading.
  double real = 0.0;
  if (parseLeadingDouble(text, real)) return clampToInt64(real);
  return 0;
}

// Folds ASCII letters only, whatever the locale. Texts of different length are never equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Writes the shortest text that reads back as the same number. It must run on the number's own
// type: 0.1f gives "0.1", but widened to double first it would give "0.10000000149011612".
template <typename Number>
std::string shortestText(Number number) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// Containers of values relocate by moving only when moving cannot throw.
static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>);
static_assert(sizeof(Value) <= 40, "a leaf is a string and a tag; keep it that small");

}  // namespace

// ---- shared file text ----------------------------------------------------------

struct ValueSource::Block {
  std::string text;
  std::size_t holders = 1;  // the source, and each leaf pointing into the text
};

ValueSource::ValueSource(std::string text) : block_(new Block{std::move(text)}) {}

// Drops only the source's own hold; leaves that still point into the text keep the block alive.
ValueSource::~ValueSource() { release(block_); }

std::string_view ValueSource::text() const noexcept { return block_->text; }

// Must be called exactly once for each hold. The count is a plain integer, not an atomic one.
void ValueSource::release(Block* block) noexcept {
  if (--block->holders == 0) delete block;
}

// ---- construction ------------------------------------------------------------

Value::Value(Type type, std::string text) : text_(std::move(text)), type_(type) {}

Value::Value(std::string text) : Value(Type::String, std::move(text)) {}
Value::Value(std::string_view text) : Value(Type::String, std::string(text)) {}
// A null pointer gives an empty string leaf, not the null value.
Value::Value(const char* text) : Value(Type::String, text ? std::string(text) : std::string()) {}
Value::Value(bool flag) : Value(Type::Boolean, flag ? "true" : "false") {}
Value::Value(float number) : Value(Type::Real, shortestText(number)) {}
Value::Value(double number) : Value(Type::Real, shortestText(number)) {}
Value::Value(ValueMap map) : map_(std::move(map)), type_(Type::Map) {}
Value::Value(ValueVector vector) : vector_(std::move(vector)), type_(Type::Vector) {}

std::string Value::integerText(long long number) { return shortestText(number); }
std::string Value::integerText(unsigned long long number) { return shortestText(number); }

// The range test relies on the order of Type: all leaf kinds stand between String and Data.
Value Value::leaf(Type type, std::string text) {
  if (type < Type::String || type > Type::Data) return Value();
  return Value(type, std::move(text));
}

Value Value::leaf(Type type, std::string_view text) {
  Value value;
  if (type < Type::String || type > Type::Data) return value;
  // The type is set only after the string exists. If the allocation throws, the value is still
  // None and its destructor touches no text.
  new (&value.text_) std::string(text);  // built in place: readers make millions of these
  value.type_ = type;
  return value;
}

// Starts as None and builds the matching union member with placement new, since plain assignment
// would need an object already living there. sharesText_ keeps its default false, so a copy never
// holds the source's block.
Value::Value(const Value& other) : none_() {
  if (other.sharesText_) {
    new (&text_) std::string(other.shared_.data, other.shared_.size);  // a copy owns its text
    type_ = other.type_;
    return;
  }
  switch (other.type_) {
    case Type::None:
      break;
    case Type::Map:
      new (&map_) ValueMap(other.map_);
      break;
    case Type::Vector:
      new (&vector_) ValueVector(other.vector_);
      break;
    default:
      new (&text_) std::string(other.text_);
      break;
  }
  type_ = other.type_;
}

// The copy is complete before anything here is given up, so a throwing allocation leaves this
// value as it was, and `other` may be a child of it.
Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this == &other) return *this;
  if (type_ == Type::None) {
    takeFrom(other);  // the common case when readers fill a slot
  } else {
    // `other` may live inside this value's own container: detach it first.
    Value detached(std::move(other));
    // takeFrom needs a null target: building over a live member would leak what it holds.
    reset();
    takeFrom(detached);
  }
  return *this;
}

// A sharing leaf has no std::string in the union, so it must give back its hold and return before
// the text destructor below can run on it.
void Value::resetSlowly() noexcept {
  if (sharesText_) {
    ValueSource::release(shared_.block);
    sharesText_ = false;
    type_ = Type::None;
    return;
  }
  switch (type_) {
    case Type::Map:
      map_.~ValueMap();
      break;
    case Type::Vector:
      vector_.~ValueVector();
      break;
    default:
      if (isLeaf()) text_.~basic_string();
      break;
  }
  type_ = Type::None;
}

// ---- reading -----------------------------------------------------------------

Value Value::leaf(Type type, std::string_view text, ValueSource& source) {
  const std::string_view whole = source.text();
  // As addresses: pointers into different objects do not compare in order.
  const auto start = reinterpret_cast<std::uintptr_t>(text.data());
  const auto wholeStart = reinterpret_cast<std::uintptr_t>(whole.data());
  // Comparing the offset first keeps the subtraction from wrapping. In a text of 100 characters, a
  // piece of 20 at offset 90 fails because only 10 remain, and it is copied instead.
  const bool inside = start >= wholeStart && start - wholeStart <= whole.size() &&
                      text.size() <= whole.size() - (start - wholeStart);
  Value value;  // the only object returned, so it is built in the caller's slot
  if (type < Type::String || type > Type::Data) return value;
  // Short text needs no allocation, so it is copied and does not keep the whole file text alive.
  if (text.size() <= kInlineText || !inside) {
    new (&value.text_) std::string(text);
  } else {
    value.shared_ = {text.data(), text.size(), source.block_};
    // This hold is given back by resetSlowly or ownText; a move hands it on without changing the
    // count.
    ++source.block_->holders;
    value.sharesText_ = true;
  }
  value.type_ = type;
  return value;
}

// shared_ and text_ use the same storage, so the block pointer is saved before the string is built
// over it. The hold is released last, after the characters are copied, as it may be the one that
// keeps them alive.
void Value::ownText() {
  std::string copy(shared_.data, shared_.size);  // if this throws, the leaf stays as it was
  ValueSource::Block* const block = shared_.block;
  new (&text_) std::string(std::move(copy));
  sharesText_ = false;
  ValueSource::release(block);
}

// The first call on a sharing leaf allocates and ends its sharing; later calls return the same
// string.
const std::string& Value::asString() const {
  if (!isLeaf()) return kEmptyText;
  // Trees are never defined const themselves (readers hand them out by value),
  // so the leaf may take its copy here.
  if (sharesText_) const_cast<Value*>(this)->ownText();
  return text_;
}

// Leaves a sharing leaf as it is and allocates nothing, which is why the numeric readers below go
// through it.
std::string_view Value::asStringView() const noexcept {
  if (!isLeaf()) return {};
  return sharesText_ ? std::string_view(shared_.data, shared_.size) : std::string_view(text_);
}

std::int64_t Value::asInt64() const noexcept {
  if (!isLeaf()) return 0;
  // "true" has no leading number and would otherwise read as 0.
  if (type_ == Type::Boolean) return asBool() ? 1 : 0;
  return parseLeadingInteger(asStringView());
}

// Clamps instead of wrapping: with a 32-bit int, "3000000000" reads as 2147483647.
int Value::asInt() const noexcept {
  const std::int64_t number = asInt64();
  return static_cast<int>(
      std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Both null and containers read as 0, as does text without a leading number.
double Value::asDouble() const noexcept {
  if (!isLeaf()) return 0.0;
  if (type_ == Type::Boolean) return asBool() ? 1.0 : 0.0;
  double number = 0.0;
  return parseLeadingDouble(asStringView(), number) ? number : 0.0;
}

float Value::asFloat() const noexcept { return static_cast<float>(asDouble()); }

bool Value::asBool() const noexcept {
  if (!isLeaf()) return false;
  const std::string_view text = asStringView();
  if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
  double number = 0.0;
  // NaN differs from 0 and would count as true without its own test. "0.0" is false, "-2" is true.
  return parseLeadingDouble(text, number) && number != 0.0 && !std::isnan(number);
}

const ValueMap& Value::asValueMap() const noexcept { return type_ == Type::Map ? map_ : kEmptyMap; }

const ValueVector& Value::asValueVector() const noexcept {
  return type_ == Type::Vector ? vector_ : kEmptyVector;
}

// Compares kind and text, not numeric value: Integer "1" differs from Real "1", and Real "1.0"
// from Real "1". Whether a leaf owns or shares its text makes no difference.
bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::None:
      return true;
    case Type::Map:
      return map_ == other.map_;
    case Type::Vector:
      return vector_ == other.vector_;
    default:
      return asStringView() == other.asStringView();
  }
}

// ---- ValueKey ----------------------------------------------------------------

static_assert(sizeof(ValueKey) == 16 && sizeof(char*) == 8, "a key is a pointer and a length at most");

// Overwrites bytes_ without freeing an earlier allocation, so it is for keys under construction
// only. The length is checked first because it is stored in 32 bits.
void ValueKey::makeLong(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("dictionary key too long");
  char* const copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  // The terminator is not counted in the stored size; c_str() depends on it.
  copy[text.size()] = '\0';
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memset(bytes_, 0, sizeof bytes_);
  std::memcpy(bytes_, &copy, sizeof copy);
  std::memcpy(bytes_ + sizeof copy, &size, sizeof size);
  // From here on the key counts as long, and release() will free the copy.
  bytes_[kInlineSize] = kLongMark;
}

std::ostream& operator<<(std::ostream& out, const ValueKey& key) { return out << key.view(); }

// ---- ValueMap ----------------------------------------------------------------

ValueMap::ValueMap(std::initializer_list<value_type> entries)
    : ValueMap(fromEntries(std::vector<value_type>(entries))) {}

// Equal neighbours also fail the strict test, so repeated keys take the sorting path, where they
// are removed.
ValueMap ValueMap::fromEntries(std::vector<value_type> entries) {
  bool strictlySorted = true;
  for (std::size_t i = 1; i < entries.size() && strictlySorted; ++i) {
    strictlySorted = entries[i - 1].first < entries[i].first;
  }
  return fromEntries(std::move(entries), strictlySorted);
}

// The caller's `strictlySorted` is not checked; a wrong true would leave an order that binary
// search cannot use.
ValueMap ValueMap::fromEntries(std::vector<value_type> entries, bool strictlySorted) {
  const auto byKey = [](const value_type& a, const value_type& b) { return a.first < b.first; };
  if (!strictlySorted) {
    // Stable, so among equal keys the last written stays last; keep that one.
    std::stable_sort(entries.begin(), entries.end(), byKey);
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Drops an entry when the next one has the same key. From a=1, b=2, a=3 the sort makes a=1,
      // a=3, b=2; a=1 is skipped, a=3 moves to slot 0, b=2 to slot 1, and the tail is erased.
      if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) continue;
      if (out != i) entries[out] = std::move(entries[i]);
      ++out;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(out), entries.end());
  }
  ValueMap map;
  map.entries_ = std::move(entries);
  return map;
}

// Finds the first entry whose key is not less than `key`: the match if there is one, else the
// place where inserting keeps the order.
ValueMap::iterator ValueMap::lowerBound(std::string_view key) noexcept {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const value_type& entry, std::string_view k) { return entry.first.view() < k; });
}

ValueMap::iterator ValueMap::find(std::string_view key) noexcept {
  const auto it = lowerBound(key);
  return it != entries_.end() && it->first == key ? it : entries_.end();
}

ValueMap::const_iterator ValueMap::find(std::string_view key) const noexcept {
  // The non-const find only searches, so casting const away changes nothing in the map.
  return const_cast<ValueMap*>(this)->find(key);
}

// The pointer leads into the entry array, so inserting or erasing entries can invalidate it.
const Value* ValueMap::get(std::string_view key) const noexcept {
  const auto it = find(key);
  return it == end() ? nullptr : &it->second;
}

Value* ValueMap::get(std::string_view key) noexcept {
  const auto it = find(key);
  return it == end() ? nullptr : &it->second;
}

const Value& ValueMap::at(std::string_view key) const noexcept {
  const Value* value = get(key);
  return value ? *value : kNullValue;
}

// A new key shifts the entries behind it and may reallocate the array, so references from earlier
// calls must not be kept across an insertion.
Value& ValueMap::operator[](std::string_view key) {
  auto it = lowerBound(key);
  if (it != entries_.end() && it->first == key) return it->second;
  return entries_.emplace(it, ValueKey(key), Value())->second;
}

// Replaces the value of an existing key but keeps the stored key; the bool is true only for a new
// entry.
std::pair<ValueMap::iterator, bool> ValueMap::insert_or_assign(ValueKey key, Value value) {
  auto it = lowerBound(key);
  if (it != entries_.end() && it->first == key) {
    it->second = std::move(value);
    return {it, false};
  }
  return {entries_.emplace(it, std::move(key), std::move(value)), true};
}

// When the key exists, the value passed in is dropped.
std::pair<ValueMap::iterator, bool> ValueMap::emplace(ValueKey key, Value value) {
  auto it = lowerBound(key);
  if (it != entries_.end() && it->first == key) return {it, false};
  return {entries_.emplace(it, std::move(key), std::move(value)), true};
}

// Returns how many entries went, 0 or 1, as keys are unique.
std::size_t ValueMap::erase(std::string_view key) {
  const auto it = find(key);
  if (it == entries_.end()) return 0;
  entries_.erase(it);
  return 1;
}

}  // namespace qw
