#pragma once
// The property-list value tree: what level files, asset files, sprite sheets and
// quiz content read into.
//
// [X] leaves keep their text as written in the file and a kind tag (string,
//     integer, real, boolean, date, data); the typed readers convert that text
// [X] ValueMap: text keys, binary search over a flat sorted array (one
//     allocation per dictionary, iteration in key order, last duplicate wins);
//     keys of up to 15 bytes are held in place (ValueKey)
// [X] ValueVector: a plain std::vector<Value>
// [X] deep copies, cheap moves (40 bytes, containers held in place: one
//     allocation fewer per container to build and to free)
// [X] long leaves read through PropertyList::readKeepingText point into the
//     file's text instead of each holding a copy (see ValueSource)
// [ ] no shared or copy-on-write containers: copying a big tree copies it all
//
// Text of the leaf kinds:
//   String   the characters, entities decoded
//   Integer  decimal as written ("42", "-7")
//   Real     as written in XML ("12.50"); shortest round-trip form otherwise ("0.1")
//   Boolean  "true" or "false"
//   Date     ISO 8601 in UTC ("2024-05-01T12:00:00Z")
//   Data     the decoded bytes (not base64)

#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace qw {

class Value;
class ValueMap;
using ValueVector = std::vector<Value>;

// The text of a file kept by its reader, so that long leaves can point into it
// instead of each holding a copy: a level file has thousands of them, and each
// copy is an allocation to make and one to free. The text lives as long as the
// source or any leaf pointing into it. Such a leaf turns into an ordinary one
// when it is copied or asked for asString(); moves keep it pointing. Like the
// trees themselves, a source and its leaves belong to one thread at a time.
class ValueSource {
 public:
  explicit ValueSource(std::string text);
  ~ValueSource();
  ValueSource(const ValueSource&) = delete;
  ValueSource& operator=(const ValueSource&) = delete;

  [[nodiscard]] std::string_view text() const noexcept;

 private:
  friend class Value;
  struct Block;
  static void release(Block* block) noexcept;

  Block* block_;
};

// A dictionary key. Up to 15 bytes of text (nearly every key a level or a
// sheet writes) sit in the key itself, longer ones in an allocation of their
// own; at 16 bytes, half a std::string, a dictionary's entries stay small and
// the short keys cost nothing to make or to drop. Reads like a string: it
// compares with any text, converts to std::string_view, and has size(),
// data() and c_str().
class ValueKey {
 public:
  static constexpr std::size_t kInlineSize = 15;

  ValueKey() noexcept { makeInline({}); }
  ValueKey(std::string_view text) {  // NOLINT: implicit, so map.emplace("k", v) reads naturally
    if (text.size() <= kInlineSize) {
      makeInline(text);
    } else {
      makeLong(text);
    }
  }
  ValueKey(const char* text) : ValueKey(std::string_view(text ? text : "")) {}  // NOLINT: as above
  ValueKey(const std::string& text) : ValueKey(std::string_view(text)) {}       // NOLINT: as above
  ValueKey(const ValueKey& other) : ValueKey(other.view()) {}
  ValueKey(ValueKey&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.makeInline({});
  }
  ValueKey& operator=(const ValueKey& other) {
    if (this != &other) *this = ValueKey(other);
    return *this;
  }
  ValueKey& operator=(ValueKey&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.makeInline({});
    }
    return *this;
  }
  ~ValueKey() { release(); }

  [[nodiscard]] std::size_t size() const noexcept {
    return isLong() ? longSize() : kInlineSize - static_cast<unsigned char>(bytes_[kInlineSize]);
  }
  [[nodiscard]] std::size_t length() const noexcept { return size(); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] const char* data() const noexcept { return isLong() ? longData() : bytes_; }
  [[nodiscard]] const char* c_str() const noexcept { return data(); }
  [[nodiscard]] std::string_view view() const noexcept {
    return isLong() ? std::string_view(longData(), longSize())
                    : std::string_view(bytes_, kInlineSize - static_cast<unsigned char>(bytes_[kInlineSize]));
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as text anywhere
  [[nodiscard]] std::string str() const { return std::string(view()); }
  explicit operator std::string() const { return str(); }

  friend bool operator==(const ValueKey& key, std::string_view text) noexcept { return key.view() == text; }
  friend std::strong_ordering operator<=>(const ValueKey& key, std::string_view text) noexcept {
    return key.view() <=> text;
  }
  friend std::ostream& operator<<(std::ostream& out, const ValueKey& key);

 private:
  // The last byte tells the forms apart: 15 minus the length for text held in
  // place (so a 15-byte key ends in its own terminator), kLongMark for a
  // pointer to an allocation (bytes 0-7) and its length (bytes 8-11).
  static constexpr char kLongMark = static_cast<char>(0x80);

  [[nodiscard]] bool isLong() const noexcept { return bytes_[kInlineSize] == kLongMark; }
  [[nodiscard]] const char* longData() const noexcept {
    const char* text;
    std::memcpy(&text, bytes_, sizeof text);
    return text;
  }
  [[nodiscard]] std::size_t longSize() const noexcept {
    std::uint32_t size;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
  }
  void makeInline(std::string_view text) noexcept {
    std::memset(bytes_, 0, sizeof bytes_);
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    bytes_[kInlineSize] = static_cast<char>(kInlineSize - text.size());
  }
  void makeLong(std::string_view text);
  void release() noexcept {
    if (isLong()) delete[] longData();
  }

  char bytes_[16];
};

// A dictionary: sorted by key, looked up by binary search.
//
// Keys must not be changed through iterators (that would break the order);
// insert or erase instead.
class ValueMap {
 public:
  using value_type = std::pair<ValueKey, Value>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  ValueMap() = default;
  ValueMap(std::initializer_list<value_type> entries);

  // Takes entries in any order; when a key repeats, the last one wins.
  // Already-sorted input (the usual case for generated files) costs one pass.
  [[nodiscard]] static ValueMap fromEntries(std::vector<value_type> entries);
  // For readers that compared each key with the one before as they appended:
  // `strictlySorted` true takes the entries as they are, without a second pass.
  [[nodiscard]] static ValueMap fromEntries(std::vector<value_type> entries, bool strictlySorted);

  [[nodiscard]] std::size_t size() const noexcept;
  [[nodiscard]] bool empty() const noexcept;
  [[nodiscard]] iterator begin() noexcept;
  [[nodiscard]] iterator end() noexcept;
  [[nodiscard]] const_iterator begin() const noexcept;
  [[nodiscard]] const_iterator end() const noexcept;
  [[nodiscard]] const_iterator cbegin() const noexcept { return begin(); }
  [[nodiscard]] const_iterator cend() const noexcept { return end(); }

  [[nodiscard]] iterator find(std::string_view key) noexcept;
  [[nodiscard]] const_iterator find(std::string_view key) const noexcept;
  [[nodiscard]] bool contains(std::string_view key) const noexcept;
  [[nodiscard]] std::size_t count(std::string_view key) const noexcept { return contains(key) ? 1 : 0; }

  // The value for the key, or null when it is missing.
  [[nodiscard]] const Value* get(std::string_view key) const noexcept;
  [[nodiscard]] Value* get(std::string_view key) noexcept;
  // Never throws: a missing key reads as the null value.
  [[nodiscard]] const Value& at(std::string_view key) const noexcept;
  [[nodiscard]] const Value& operator[](std::string_view key) const noexcept { return at(key); }
  // Inserts a null value when the key is missing.
  Value& operator[](std::string_view key);

  std::pair<iterator, bool> insert_or_assign(ValueKey key, Value value);
  // Keeps an existing value; the bool tells whether the entry is new.
  std::pair<iterator, bool> emplace(ValueKey key, Value value);
  std::size_t erase(std::string_view key);
  iterator erase(const_iterator position);
  void clear() noexcept;
  void reserve(std::size_t count);

  [[nodiscard]] bool operator==(const ValueMap& other) const;

 private:
  [[nodiscard]] iterator lowerBound(std::string_view key) noexcept;

  std::vector<value_type> entries_;
};

class Value {
 public:
  enum class Type : std::uint8_t { None, String, Integer, Real, Boolean, Date, Data, Map, Vector };

  Value() noexcept : none_() {}
  Value(std::string text);  // NOLINT: implicit, so map["k"] = "text" reads naturally
  Value(std::string_view text);
  Value(const char* text);
  Value(bool flag);
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T number)
      : Value(Type::Integer, std::is_signed_v<T> ? integerText(static_cast<long long>(number))
                                                 : integerText(static_cast<unsigned long long>(number))) {}
  Value(float number);
  Value(double number);
  Value(ValueMap map);
  Value(ValueVector vector);

  Value(const Value& other);
  // Readers move and drop values by the thousand, most of them just emptied:
  // those cases stay out of line only when there is something to do.
  Value(Value&& other) noexcept : none_() {
    if (other.type_ != Type::None) takeFrom(other);
  }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() {
    if (type_ != Type::None) reset();
  }

  // A leaf of the given kind holding `text` verbatim; for readers of files.
  // A container kind or None gives the null value.
  [[nodiscard]] static Value leaf(Type type, std::string text);
  [[nodiscard]] static Value leaf(Type type, std::string_view text);
  [[nodiscard]] static Value leaf(Type type, const char* text) { return leaf(type, std::string_view(text)); }
  // The same, pointing into `source` when `text` lies inside its text and is
  // too long for the string's own buffer.
  [[nodiscard]] static Value leaf(Type type, std::string_view text, ValueSource& source);

  [[nodiscard]] Type getType() const noexcept { return type_; }
  [[nodiscard]] bool isNull() const noexcept { return type_ == Type::None; }
  [[nodiscard]] bool isLeaf() const noexcept { return type_ >= Type::String && type_ <= Type::Data; }
  [[nodiscard]] bool isMap() const noexcept { return type_ == Type::Map; }
  [[nodiscard]] bool isVector() const noexcept { return type_ == Type::Vector; }

  // The leaf's text (see the table above); empty for null and containers.
  // A leaf pointing into its file's text takes its own copy here first.
  [[nodiscard]] const std::string& asString() const;
  // The same text without any copy: valid while this value lives unchanged
  // and is not asked for asString().
  [[nodiscard]] std::string_view asStringView() const noexcept;

  // Numbers read from the leading decimal number of the text, as the level
  // kit's readers expect: "12.7" reads as 12 for integers, "3 apples" as 3,
  // text that is not a number as 0. Booleans read as 1 or 0. Out-of-range
  // values clamp to the type's limits.
  [[nodiscard]] int asInt() const noexcept;
  [[nodiscard]] std::int64_t asInt64() const noexcept;
  [[nodiscard]] float asFloat() const noexcept;
  [[nodiscard]] double asDouble() const noexcept;

  // True for a true boolean, for the texts "true" and "yes" in any case, and
  // for text starting with a non-zero number; false otherwise (so "abc" is false).
  [[nodiscard]] bool asBool() const noexcept;

  // The container, or an empty one for every other kind.
  [[nodiscard]] const ValueMap& asValueMap() const noexcept;
  [[nodiscard]] const ValueVector& asValueVector() const noexcept;

  // Mutable access for code that builds trees; null when the kind differs.
  [[nodiscard]] ValueMap* getValueMapIfAny() noexcept { return type_ == Type::Map ? &map_ : nullptr; }
  [[nodiscard]] ValueVector* getValueVectorIfAny() noexcept {
    return type_ == Type::Vector ? &vector_ : nullptr;
  }

  // Same kind and same text, or the same containers element by element.
  [[nodiscard]] bool operator==(const Value& other) const;

 private:
  Value(Type type, std::string text);
  static std::string integerText(long long number);
  static std::string integerText(unsigned long long number);
  void reset() noexcept;
  void resetSlowly() noexcept;           // containers and leaves pointing into a source
  void takeFrom(Value& other) noexcept;  // requires *this to be null
  void ownText();                        // a shared leaf takes its own copy

  struct Nothing {};
  struct SharedText {
    const char* data;
    std::size_t size;
    ValueSource::Block* block;  // held by this leaf
  };
  union {
    Nothing none_;
    std::string text_;   // leaves
    SharedText shared_;  // leaves pointing into a source, when sharesText_
    ValueMap map_;
    ValueVector vector_;
  };
  Type type_ = Type::None;
  bool sharesText_ = false;
};

// ---- ValueMap's inline members, now that Value is complete -------------------

inline std::size_t ValueMap::size() const noexcept { return entries_.size(); }
inline bool ValueMap::empty() const noexcept { return entries_.empty(); }
inline ValueMap::iterator ValueMap::begin() noexcept { return entries_.begin(); }
inline ValueMap::iterator ValueMap::end() noexcept { return entries_.end(); }
inline ValueMap::const_iterator ValueMap::begin() const noexcept { return entries_.begin(); }
inline ValueMap::const_iterator ValueMap::end() const noexcept { return entries_.end(); }
inline bool ValueMap::contains(std::string_view key) const noexcept { return find(key) != end(); }
inline ValueMap::iterator ValueMap::erase(const_iterator position) { return entries_.erase(position); }
inline void ValueMap::clear() noexcept { entries_.clear(); }
inline void ValueMap::reserve(std::size_t count) { entries_.reserve(count); }
inline bool ValueMap::operator==(const ValueMap& other) const { return entries_ == other.entries_; }

// ---- Value's moves and drops, inline: readers make, move and free them by
// the ten thousand, and a call for each cost more than the work -------------

inline void Value::takeFrom(Value& other) noexcept {
  if (other.sharesText_) {
    shared_ = other.shared_;  // the hold on the text moves along
    sharesText_ = true;
    type_ = other.type_;
    other.sharesText_ = false;
    other.type_ = Type::None;
    return;
  }
  switch (other.type_) {
    case Type::None:
      break;
    case Type::Map:
      new (&map_) ValueMap(std::move(other.map_));
      other.map_.~ValueMap();
      break;
    case Type::Vector:
      new (&vector_) ValueVector(std::move(other.vector_));
      other.vector_.~ValueVector();
      break;
    default:
      new (&text_) std::string(std::move(other.text_));
      other.text_.~basic_string();
      break;
  }
  type_ = other.type_;
  other.type_ = Type::None;
}

inline void Value::reset() noexcept {
  if (isLeaf() && !sharesText_) {
    text_.~basic_string();
    type_ = Type::None;
    return;
  }
  resetSlowly();
}

}  // namespace qw
