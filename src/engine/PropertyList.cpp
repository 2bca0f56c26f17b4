#include "engine/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Log.h"

namespace qw {
namespace {

constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
constexpr std::size_t kMessageTextLimit = 48;  // characters of file text quoted in a message

// Thrown inside a reader only, caught at the entry points: parsers unwind in one
// step instead of threading a status through every level.
struct ParseError {
  std::size_t offset;  // into the XML text, or kNoOffset
  std::string message;
};

std::string quoted(std::string_view text) {
  std::string out = "'";
  out.append(text.substr(0, kMessageTextLimit));
  if (text.size() > kMessageTextLimit) out += "...";
  out += "'";
  return out;
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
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

// ============================================================================
// XML
// ============================================================================

inline bool isXmlSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

struct NameCharTable {
  bool entries[256] = {};
  constexpr NameCharTable() {
    for (int c = 'a'; c <= 'z'; ++c) entries[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) entries[c] = true;
    for (int c = '0'; c <= '9'; ++c) entries[c] = true;
    for (const char c : {'_', '-', '.', ':'}) entries[static_cast<unsigned char>(c)] = true;
  }
};
constexpr NameCharTable kNameChars;

// Characters that end a plain run of character data.
struct TextStopTable {
  bool entries[256] = {};
  constexpr TextStopTable() {
    entries[static_cast<unsigned char>('<')] = true;
    entries[static_cast<unsigned char>('&')] = true;
  }
};
constexpr TextStopTable kTextStops;

inline bool isNameChar(char c) { return kNameChars.entries[static_cast<unsigned char>(c)]; }

enum class Tag { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };

Tag tagFromName(std::string_view name) {
  switch (name.size()) {
    case 3:
      if (name == "key") return Tag::Key;
      break;
    case 4:
      if (name == "dict") return Tag::Dict;
      if (name == "real") return Tag::Real;
      if (name == "true") return Tag::True;
      if (name == "date") return Tag::Date;
      if (name == "data") return Tag::Data;
      break;
    case 5:
      if (name == "array") return Tag::Array;
      if (name == "false") return Tag::False;
      if (name == "plist") return Tag::Plist;
      break;
    case 6:
      if (name == "string") return Tag::String;
      break;
    case 7:
      if (name == "integer") return Tag::Integer;
      break;
    default:
      break;
  }
  return Tag::Unknown;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

class XmlReader {
 public:
  explicit XmlReader(std::string_view text)
      : begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        sizeHints_(static_cast<std::size_t>(PropertyList::kMaxDepth) + 2, 0) {}

  Value parseDocument() {
    if (startsWith("\xEF\xBB\xBF")) p_ += 3;
    if (startsWith("\xFE\xFF") || startsWith("\xFF\xFE")) fail(p_, "UTF-16 text is not supported");
    for (;;) {
      skipMisc();
      if (!startsWith("<!DOCTYPE")) break;
      skipDoctype();
    }
    if (p_ >= end_) fail(p_, "no plist element (empty file?)");
    if (*p_ != '<') fail(p_, "text before the root element");

    Value root;
    const char* start = p_;
    if (startsWith("<plist") && p_ + 6 < end_ && !isNameChar(p_[6])) {
      p_ += 6;
      if (finishStartTag("plist")) fail(start, "empty <plist>");
      skipMisc();
      if (p_ >= end_) fail(p_, "unexpected end of file inside <plist>");
      if (startsWith("</")) fail(p_, "empty <plist>");
      if (*p_ != '<') fail(p_, "text inside <plist>");
      root = parseElement(0);
      skipMisc();
      if (p_ >= end_) fail(p_, "unexpected end of file: <plist> is not closed");
      if (!startsWith("</")) fail(p_, "more than one value inside <plist>");
      expectEndTag("plist");
    } else {
      root = parseElement(0);  // a bare <dict> or <array> document
    }
    skipMisc();
    while (p_ < end_ && *p_ == '\0') ++p_;  // some tools pad files with NULs
    if (p_ != end_) fail(p_, "content after the end of the plist");
    return root;
  }

 private:
  [[noreturn]] void fail(const char* at, std::string message) const {
    throw ParseError{static_cast<std::size_t>(at - begin_), std::move(message)};
  }

  bool startsWith(std::string_view prefix) const {
    return static_cast<std::size_t>(end_ - p_) >= prefix.size() &&
           std::memcmp(p_, prefix.data(), prefix.size()) == 0;
  }

  void skipSpace() {
#if defined(__SSE2__)
    // Indentation is a good part of every file; take it 16 bytes at a time.
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    while (end_ - p_ >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      const __m128i blank =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, newline)),
                       _mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, carriageReturn)));
      const int blanks = _mm_movemask_epi8(blank);
      if (blanks != 0xFFFF) {
        p_ += __builtin_ctz(~static_cast<unsigned>(blanks));
        return;
      }
      p_ += 16;
    }
#endif
    while (p_ < end_ && isXmlSpace(*p_)) ++p_;
  }

  void skipPast(std::string_view terminator, const char* what) {
    const char* start = p_;
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    const std::size_t found = rest.find(terminator);
    if (found == std::string_view::npos) fail(start, std::string("unterminated ") + what);
    p_ += found + terminator.size();
  }

  // White space, comments and processing instructions between elements.
  void skipMisc() {
    for (;;) {
      skipSpace();
      if (p_ + 1 >= end_ || *p_ != '<') return;
      if (p_[1] == '!' && startsWith("<!--")) {
        p_ += 4;
        skipPast("-->", "comment");
      } else if (p_[1] == '?') {
        p_ += 2;
        skipPast("?>", "processing instruction");
      } else {
        return;
      }
    }
  }

  // The declaration is skipped, internal subset included; nothing in it is
  // ever used, so declared entities stay unknown and references to them fail.
  void skipDoctype() {
    const char* start = p_;
    p_ += 9;
    int bracketDepth = 0;
    while (p_ < end_) {
      const char c = *p_;
      if (c == '"' || c == '\'') {
        const void* close = std::memchr(p_ + 1, c, static_cast<std::size_t>(end_ - p_ - 1));
        if (!close) break;
        p_ = static_cast<const char*>(close) + 1;
        continue;
      }
      if (bracketDepth > 0 && startsWith("<!--")) {
        p_ += 4;
        skipPast("-->", "comment");
        continue;
      }
      ++p_;
      if (c == '[') {
        ++bracketDepth;
      } else if (c == ']') {
        bracketDepth = std::max(0, bracketDepth - 1);
      } else if (c == '>' && bracketDepth == 0) {
        return;
      }
    }
    fail(start, "unterminated <!DOCTYPE>");
  }

  std::string_view readName() {
    const char* start = p_;
    while (p_ < end_ && isNameChar(*p_)) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
  }

  // After the tag name: skips attributes; true for a self-closing tag.
  bool finishStartTag(std::string_view name) {
    for (;;) {
      if (p_ >= end_) fail(p_, "unexpected end of file in a <" + std::string(name) + "> tag");
      const char c = *p_;
      if (c == '>') {
        ++p_;
        return false;
      }
      if (c == '/') {
        if (p_ + 1 < end_ && p_[1] == '>') {
          p_ += 2;
          return true;
        }
        fail(p_, "malformed <" + std::string(name) + "> tag");
      }
      if (isXmlSpace(c)) {
        ++p_;
        continue;
      }
      const char* attribute = p_;
      if (readName().empty()) fail(p_, "malformed <" + std::string(name) + "> tag");
      skipSpace();
      if (p_ >= end_ || *p_ != '=') fail(attribute, "malformed attribute in <" + std::string(name) + ">");
      ++p_;
      skipSpace();
      if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) {
        fail(attribute, "malformed attribute in <" + std::string(name) + ">");
      }
      const char quote = *p_++;
      const void* close = std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_));
      if (!close) fail(attribute, "unterminated attribute in <" + std::string(name) + ">");
      p_ = static_cast<const char*>(close) + 1;
    }
  }

  // At "</".
  void expectEndTag(std::string_view name) {
    const char* start = p_;
    p_ += 2;
    const std::string_view found = readName();
    if (found != name) {
      fail(start, "expected </" + std::string(name) + ">, found </" +
                      std::string(found.substr(0, kMessageTextLimit)) + ">");
    }
    skipSpace();
    if (p_ >= end_ || *p_ != '>') fail(start, "malformed </" + std::string(name) + ">");
    ++p_;
  }

  // The first '<' or '&' at or after `q`, or end_.
  const char* scanText(const char* q) const {
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (end_ - q >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      const int hits =
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lessThan), _mm_cmpeq_epi8(chunk, ampersand)));
      if (hits != 0) return q + __builtin_ctz(static_cast<unsigned>(hits));
      q += 16;
    }
#endif
    while (q < end_ && !kTextStops.entries[static_cast<unsigned char>(*q)]) ++q;
    return q;
  }

  // Almost every leaf is plain characters followed by its end tag written
  // exactly ("</string>"): then `text` spans them in the buffer, p_ moves past
  // the end tag and the answer is true. The tag is a literal so the compare
  // compiles to a couple of loads.
  template <std::size_t N>
  bool plainText(const char (&endTag)[N], std::string_view& text) {
    constexpr std::size_t length = N - 1;
    const char* q = scanText(p_);
    if (static_cast<std::size_t>(end_ - q) < length || std::memcmp(q, endTag, length) != 0) return false;
    text = std::string_view(p_, static_cast<std::size_t>(q - p_));
    p_ = q + length;
    return true;
  }

  // Character data up to and including the element's end tag, any form.
  std::string text(std::string_view name) {
    std::string out;
    readTextSlowly(out, name);
    return out;
  }

  // Entities, CDATA, comments, or an end tag written with spaces.
  [[gnu::noinline]] void readTextSlowly(std::string& out, std::string_view name) {
    for (;;) {
      const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
      if (!lt) fail(p_, "unexpected end of file inside <" + std::string(name) + ">");
      if (lt != p_) appendDecoded(out, p_, lt);
      p_ = lt;
      if (lt + 1 < end_ && lt[1] == '/') {
        expectEndTag(name);
        return;
      }
      if (startsWith("<![CDATA[")) {
        p_ += 9;
        const char* start = p_;
        skipPast("]]>", "CDATA section");
        out.append(start, p_ - 3);
        continue;
      }
      if (startsWith("<!--")) {
        p_ += 4;
        skipPast("-->", "comment");
        continue;
      }
      fail(lt, "element inside <" + std::string(name) + ">");
    }
  }

  void appendDecoded(std::string& out, const char* from, const char* to) {
    const char* amp = static_cast<const char*>(std::memchr(from, '&', static_cast<std::size_t>(to - from)));
    while (amp) {
      out.append(from, amp);
      // References are short; a missing ';' within reach is an error, not a scan to the end.
      const std::size_t reach = std::min<std::size_t>(static_cast<std::size_t>(to - amp), 32);
      const char* semicolon = static_cast<const char*>(std::memchr(amp, ';', reach));
      if (!semicolon) fail(amp, "unterminated entity reference " + quoted(std::string_view(amp, reach)));
      const std::string_view entity(amp + 1, static_cast<std::size_t>(semicolon - amp - 1));
      if (entity == "amp") {
        out += '&';
      } else if (entity == "lt") {
        out += '<';
      } else if (entity == "gt") {
        out += '>';
      } else if (entity == "quot") {
        out += '"';
      } else if (entity == "apos") {
        out += '\'';
      } else if (!entity.empty() && entity.front() == '#') {
        appendUtf8(out, characterReference(amp, entity));
      } else {
        fail(amp, "unknown entity &" + std::string(entity.substr(0, kMessageTextLimit)) +
                      "; (entities declared in a document type are not expanded)");
      }
      from = semicolon + 1;
      amp = static_cast<const char*>(std::memchr(from, '&', static_cast<std::size_t>(to - from)));
    }
    out.append(from, to);
  }

  std::uint32_t characterReference(const char* at, std::string_view entity) const {
    std::string_view digits = entity.substr(1);
    const bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
    if (hex) digits.remove_prefix(1);
    std::uint32_t codePoint = 0;
    bool valid = !digits.empty();
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (hex && c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      }
      if (digit < 0) {
        valid = false;
        break;
      }
      codePoint = codePoint * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      if (codePoint > 0x10FFFF) {
        valid = false;
        break;
      }
    }
    if (!valid || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      fail(at, "bad character reference &" + std::string(entity.substr(0, kMessageTextLimit)) + ";");
    }
    return codePoint;
  }

  template <std::size_t N>
  Value stringLeaf(const char (&endTag)[N], std::string_view name) {
    std::string_view plain;
    if (plainText(endTag, plain)) return Value::leaf(Value::Type::String, plain);
    return Value::leaf(Value::Type::String, text(name));
  }

  // Integers, reals and dates: surrounding white space is not part of the value.
  template <std::size_t N>
  Value numberLeaf(Value::Type type, const char (&endTag)[N], std::string_view name) {
    std::string_view plain;
    if (plainText(endTag, plain)) return Value::leaf(type, trimmed(plain));
    const std::string decoded = text(name);
    return Value::leaf(type, trimmed(decoded));
  }

  // At '<' of a value element.
  Value parseElement(int depth) {
    const char* start = p_;
    // The usual spelling of each start tag first; anything else (attributes,
    // spaces, empty-element forms) takes the general path below.
    if (end_ - p_ >= 2) {
      switch (p_[1]) {
        case 's':
          if (startsWith("<string>")) {
            p_ += 8;
            return stringLeaf("</string>", "string");
          }
          break;
        case 'r':
          if (startsWith("<real>")) {
            p_ += 6;
            return numberLeaf(Value::Type::Real, "</real>", "real");
          }
          break;
        case 'i':
          if (startsWith("<integer>")) {
            p_ += 9;
            return numberLeaf(Value::Type::Integer, "</integer>", "integer");
          }
          break;
        case 't':
          if (startsWith("<true/>")) {
            p_ += 7;
            return Value::leaf(Value::Type::Boolean, std::string_view("true"));
          }
          break;
        case 'f':
          if (startsWith("<false/>")) {
            p_ += 8;
            return Value::leaf(Value::Type::Boolean, std::string_view("false"));
          }
          break;
        case 'd':
          if (startsWith("<dict>")) {
            p_ += 6;
            return parseDict(depth + 1, start);
          }
          break;
        case 'a':
          if (startsWith("<array>")) {
            p_ += 7;
            return parseArray(depth + 1, start);
          }
          break;
        default:
          break;
      }
    }
    ++p_;
    const std::string_view name = readName();
    if (name.empty()) fail(start, "malformed markup where a value was expected");
    const Tag tag = tagFromName(name);
    if (tag == Tag::Unknown)
      fail(start, "unknown element <" + std::string(name.substr(0, kMessageTextLimit)) + ">");
    const bool empty = finishStartTag(name);

    switch (tag) {
      case Tag::Dict:
        return empty ? emptyContainer<ValueMap>(depth + 1, start) : parseDict(depth + 1, start);
      case Tag::Array:
        return empty ? emptyContainer<ValueVector>(depth + 1, start) : parseArray(depth + 1, start);
      case Tag::String:
        return Value::leaf(Value::Type::String, empty ? std::string() : text(name));
      case Tag::Integer:
      case Tag::Real:
      case Tag::Date: {
        const auto type = tag == Tag::Integer ? Value::Type::Integer
                          : tag == Tag::Real  ? Value::Type::Real
                                              : Value::Type::Date;
        if (empty) return Value::leaf(type, std::string());
        const std::string decoded = text(name);
        return Value::leaf(type, trimmed(decoded));
      }
      case Tag::Data:
        return Value::leaf(Value::Type::Data, empty ? std::string() : decodeBase64(start, text(name)));
      case Tag::True:
      case Tag::False:
        if (!empty && !trimmed(text(name)).empty()) fail(start, "<" + std::string(name) + "> must be empty");
        return Value::leaf(Value::Type::Boolean, std::string_view(tag == Tag::True ? "true" : "false"));
      case Tag::Key:
        fail(start, "<key> outside a dictionary");
      case Tag::Plist:
        fail(start, "<plist> inside a value");
      case Tag::Unknown:
        break;
    }
    fail(start, "unknown element");
  }

  void checkDepth(int depth, const char* start) const {
    if (depth > PropertyList::kMaxDepth) {
      fail(start, "containers nested deeper than " + std::to_string(PropertyList::kMaxDepth) + " levels");
    }
  }

  template <typename Container>
  Value emptyContainer(int depth, const char* start) const {
    checkDepth(depth, start);
    return Value(Container());
  }

  // Fails unless p_ is at the start of another element; `context` names what is open.
  void expectElementStart(const char* context) {
    skipMisc();
    if (p_ >= end_) fail(p_, std::string("unexpected end of file inside ") + context);
    if (*p_ != '<') fail(p_, std::string("text inside ") + context);
  }

  // Containers at one depth tend to have alike sizes (nodes of a level), so
  // each one reserves what the last one at its depth held: most are built
  // without growing and none is moved afterwards. The hint is capped so that
  // one huge container cannot make all its neighbours reserve too much.
  std::size_t sizeHint(int depth) const { return sizeHints_[static_cast<std::size_t>(depth)]; }

  template <typename Vector>
  void finishSize(int depth, Vector& elements) {
    constexpr std::size_t kHintLimit = 64;
    sizeHints_[static_cast<std::size_t>(depth)] =
        static_cast<std::uint32_t>(std::min(elements.size(), kHintLimit));
    if (elements.capacity() > 2 * elements.size() + 8) elements.shrink_to_fit();
  }

  // After "<dict>".
  Value parseDict(int depth, const char* start) {
    checkDepth(depth, start);
    std::vector<ValueMap::value_type> entries;
    entries.reserve(sizeHint(depth));
    for (;;) {
      expectElementStart("<dict>");
      if (p_ + 1 < end_ && p_[1] == '/') {
        expectEndTag("dict");
        break;
      }
      const char* keyStart = p_;
      std::string_view plain;
      bool plainKey = false;
      if (startsWith("<key>")) {
        p_ += 5;
        plainKey = plainText("</key>", plain);
      }
      if (plainKey) {
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(plain.data(), plain.size()),
                             std::forward_as_tuple());
      } else {
        p_ = keyStart + 1;
        const std::string_view name = readName();
        if (name != "key") {
          fail(keyStart,
               "expected <key> in <dict>, found <" + std::string(name.substr(0, kMessageTextLimit)) + ">");
        }
        entries.emplace_back(finishStartTag(name) ? std::string() : text(name), Value());
      }
      skipMisc();
      const bool valueFollows = p_ + 1 < end_ && *p_ == '<' && p_[1] != '/' &&
                                !(startsWith("<key") && p_ + 4 < end_ && !isNameChar(p_[4]));
      if (!valueFollows) fail(keyStart, "key " + quoted(entries.back().first) + " has no value");
      entries.back().second = parseElement(depth);
    }
    finishSize(depth, entries);
    return Value(ValueMap::fromEntries(std::move(entries)));
  }

  // After "<array>".
  Value parseArray(int depth, const char* start) {
    checkDepth(depth, start);
    ValueVector items;
    items.reserve(sizeHint(depth));
    for (;;) {
      expectElementStart("<array>");
      if (p_ + 1 < end_ && p_[1] == '/') {
        expectEndTag("array");
        break;
      }
      items.push_back(parseElement(depth));
    }
    finishSize(depth, items);
    return Value(std::move(items));
  }

  std::string decodeBase64(const char* start, std::string_view encoded) const {
    std::string bytes;
    bytes.reserve(encoded.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : encoded) {
      if (isXmlSpace(c)) continue;
      if (c == '=') {
        padding = true;
        continue;
      }
      const int digit = base64Digit(c);
      if (digit < 0 || padding) fail(start, "invalid base64 in <data>");
      accumulator = (accumulator << 6) | static_cast<std::uint32_t>(digit);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes += static_cast<char>((accumulator >> bits) & 0xFF);
      }
    }
    return bytes;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::vector<std::uint32_t> sizeHints_;  // by depth
};

// ============================================================================
// Binary ("bplist00")
// ============================================================================
//
// Layout: "bplist00", the objects, an offset table (one big-endian offset per
// object), and a 32-byte trailer: 6 unused bytes, the offset width, the
// reference width, then 64-bit object count, top object and table offset.

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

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
    if (tableOffset_ < 9 || tableOffset_ > trailerStart) fail("binary plist offset table out of range");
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
    return bigEndian(data_ + position, referenceWidth_);
  }

  Value object(std::uint64_t ref, int depth) {
    if (ref >= objectCount_) {
      fail("binary plist reference " + std::to_string(ref) + " out of range (" +
           std::to_string(objectCount_) + " objects)");
    }
    const std::uint64_t offset = bigEndian(data_ + tableOffset_ + ref * offsetWidth_, offsetWidth_);
    if (offset < 8 || offset >= tableOffset_) {
      fail("binary plist object " + std::to_string(ref) + " has offset " + std::to_string(offset) +
           " out of range");
    }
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
    if (width < 8) return Value(static_cast<long long>(bigEndian(data_ + position, width)));
    if (width == 8) return Value(static_cast<long long>(bigEndian(data_ + position, 8)));
    // 128-bit: only the range of 64 bits is meaningful (unsigned, or sign-extended).
    const std::uint64_t high = bigEndian(data_ + position, 8);
    const std::uint64_t lowBits = bigEndian(data_ + position + 8, 8);
    if (high == 0) return Value(static_cast<unsigned long long>(lowBits));
    if (high == ~std::uint64_t{0} && (lowBits >> 63) != 0) return Value(static_cast<long long>(lowBits));
    fail("binary plist integer " + std::to_string(ref) + " does not fit 64 bits");
  }

  Value utf16String(std::uint64_t ref, std::uint64_t position, unsigned low) {
    const std::uint64_t units = length(position, low, ref);
    if (units > (tableOffset_ - position) / 2) overrun(ref);
    charge(0, units * 3);
    std::string text;
    text.reserve(static_cast<std::size_t>(units));
    for (std::uint64_t i = 0; i < units; ++i) {
      std::uint32_t unit = static_cast<std::uint32_t>(bigEndian(data_ + position + 2 * i, 2));
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
        const auto next = static_cast<std::uint32_t>(bigEndian(data_ + position + 2 * (i + 1), 2));
        if (next >= 0xDC00 && next <= 0xDFFF) {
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
    if (count > (tableOffset_ - position) / referenceWidth_ / 2) overrun(ref);
    charge(count, 0);
    enter(ref, depth);
    std::vector<ValueMap::value_type> entries;
    entries.reserve(static_cast<std::size_t>(count));
    const std::uint64_t valuesStart = position + count * referenceWidth_;
    for (std::uint64_t i = 0; i < count; ++i) {
      Value key = object(reference(position + i * referenceWidth_), depth);
      if (key.getType() != Value::Type::String) {
        fail("binary plist dictionary " + std::to_string(ref) + " has a key that is not a string");
      }
      Value value = object(reference(valuesStart + i * referenceWidth_), depth);
      std::string keyText = key.asString();
      entries.emplace_back(std::move(keyText), std::move(value));
    }
    leave(ref);
    return Value(ValueMap::fromEntries(std::move(entries)));
  }

  // Dates count seconds from 2001-01-01 00:00:00 UTC.
  static std::string dateText(double seconds, std::uint64_t ref) {
    constexpr double kUnixOffset = 978307200.0;
    constexpr double kLimit = 1e13;  // about 300 000 years either way
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimit) {
      fail("binary plist date " + std::to_string(ref) + " out of range");
    }
    const auto unixSeconds = static_cast<std::int64_t>(std::floor(seconds + kUnixOffset));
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
  std::uint64_t valueBudget_ = 0;
  std::uint64_t byteBudget_ = 0;
  std::vector<std::uint8_t> inProgress_;  // not vector<bool>: one byte each is cheaper to test
};

// ============================================================================
// Entry points
// ============================================================================

std::size_t lineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

Value parseOrLog(std::string_view bytes, std::string_view name) {
  const std::string printable(name);
  if (bytes.size() > PropertyList::kMaxBytes) {
    log("PropertyList: %s: too large (%zu bytes, at most %zu)", printable.c_str(), bytes.size(),
        PropertyList::kMaxBytes);
    return {};
  }
  try {
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "bplist", 6) == 0) return BinaryReader(bytes).parse();
    // The old text form, "{ key = value; }" or "( a, b )", has no markup at all.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '(')) {
      log("PropertyList: %s: old-style (OpenStep) property lists are not read; save it as XML or binary",
          printable.c_str());
      return {};
    }
    return XmlReader(bytes).parseDocument();
  } catch (const ParseError& error) {
    if (error.offset == kNoOffset) {
      log("PropertyList: %s: %s", printable.c_str(), error.message.c_str());
    } else {
      log("PropertyList: %s: line %zu: %s", printable.c_str(), lineOf(bytes, error.offset),
          error.message.c_str());
    }
  } catch (const std::bad_alloc&) {
    log("PropertyList: %s: out of memory while reading", printable.c_str());
  }
  return Value();
}

const char* kindName(Value::Type type) {
  switch (type) {
    case Value::Type::Map:
      return "a dictionary";
    case Value::Type::Vector:
      return "an array";
    case Value::Type::String:
      return "a string";
    case Value::Type::Integer:
      return "an integer";
    case Value::Type::Real:
      return "a real";
    case Value::Type::Boolean:
      return "a boolean";
    case Value::Type::Date:
      return "a date";
    case Value::Type::Data:
      return "data";
    case Value::Type::None:
      break;
  }
  return "nothing";
}

bool readFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    log("PropertyList: cannot open '%s'", path.c_str());
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok && static_cast<unsigned long>(size) > PropertyList::kMaxBytes) {
    log("PropertyList: '%s' is too large (%ld bytes)", path.c_str(), size);
    std::fclose(file);
    return false;
  }
  if (ok) {
    try {
      bytes.resize(static_cast<std::size_t>(size));
      ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    } catch (const std::bad_alloc&) {
      std::fclose(file);
      log("PropertyList: '%s': out of memory while reading (%ld bytes)", path.c_str(), size);
      return false;
    }
  }
  std::fclose(file);
  if (!ok) log("PropertyList: cannot read '%s'", path.c_str());
  return ok;
}

Value readRoot(std::string_view bytes, std::string_view name, Value::Type wanted) {
  Value root = parseOrLog(bytes, name);
  if (root.isNull() || root.getType() == wanted) return root;
  const std::string printable(name);
  log("PropertyList: %s: the root is %s, expected %s", printable.c_str(), kindName(root.getType()),
      kindName(wanted));
  return Value();
}

// ---- writing -----------------------------------------------------------------

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
          out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
          out += c;
        }
    }
  }
}

void appendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += kDigits[n & 63];
  }
  if (i + 1 == bytes.size()) {
    const std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const std::uint32_t n =
        (static_cast<std::uint8_t>(bytes[i]) << 16) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += '=';
  }
}

void writeLeaf(std::string& out, const char* tag, std::string_view text) {
  out += '<';
  out += tag;
  out += '>';
  appendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

void writeValue(std::string& out, const Value& value, int indent) {
  out.append(static_cast<std::size_t>(indent), '\t');
  switch (value.getType()) {
    case Value::Type::Map:
      if (value.asValueMap().empty()) {
        out += "<dict/>\n";
        break;
      }
      out += "<dict>\n";
      for (const auto& [key, item] : value.asValueMap()) {
        if (item.isNull()) continue;
        out.append(static_cast<std::size_t>(indent + 1), '\t');
        writeLeaf(out, "key", key);
        writeValue(out, item, indent + 1);
      }
      out.append(static_cast<std::size_t>(indent), '\t');
      out += "</dict>\n";
      break;
    case Value::Type::Vector:
      if (value.asValueVector().empty()) {
        out += "<array/>\n";
        break;
      }
      out += "<array>\n";
      for (const Value& item : value.asValueVector()) {
        if (!item.isNull()) writeValue(out, item, indent + 1);
      }
      out.append(static_cast<std::size_t>(indent), '\t');
      out += "</array>\n";
      break;
    case Value::Type::String:
      writeLeaf(out, "string", value.asString());
      break;
    case Value::Type::Integer:
      writeLeaf(out, "integer", value.asString());
      break;
    case Value::Type::Real:
      writeLeaf(out, "real", value.asString());
      break;
    case Value::Type::Date:
      writeLeaf(out, "date", value.asString());
      break;
    case Value::Type::Boolean:
      out += value.asBool() ? "<true/>\n" : "<false/>\n";
      break;
    case Value::Type::Data:
      out += "<data>";
      appendBase64(out, value.asString());
      out += "</data>\n";
      break;
    case Value::Type::None:
      out += "<string></string>\n";
      break;
  }
}

}  // namespace

ValueMap PropertyList::readDictionary(const std::string& fullPath) {
  std::string bytes;
  if (!readFile(fullPath, bytes)) return {};
  return readDictionaryFromBuffer(bytes, fullPath);
}

ValueVector PropertyList::readArray(const std::string& fullPath) {
  std::string bytes;
  if (!readFile(fullPath, bytes)) return {};
  return readArrayFromBuffer(bytes, fullPath);
}

ValueMap PropertyList::readDictionaryFromBuffer(std::string_view bytes, std::string_view name) {
  Value root = readRoot(bytes, name, Value::Type::Map);
  ValueMap* map = root.getValueMapIfAny();
  return map ? std::move(*map) : ValueMap();
}

ValueVector PropertyList::readArrayFromBuffer(std::string_view bytes, std::string_view name) {
  Value root = readRoot(bytes, name, Value::Type::Vector);
  ValueVector* vector = root.getValueVectorIfAny();
  return vector ? std::move(*vector) : ValueVector();
}

Value PropertyList::read(std::string_view bytes, std::string_view name) { return parseOrLog(bytes, name); }

std::string PropertyList::writeXml(const Value& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  writeValue(out, root, 0);
  out += "</plist>\n";
  return out;
}

}  // namespace qw
