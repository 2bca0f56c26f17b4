// The XML form of property lists: our own reader, which builds the value tree
// in one pass over the text (see docs/property-lists.md for why not a general
// XML library).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/PropertyList.h"
#include "engine/PropertyListParse.h"
#include "engine/Utf8.h"

namespace qw {
namespace {

using plist::kMessageTextLimit;
using plist::ParseError;

// Turns plist text into a value tree with one cursor, p_, that methods move past what they have
// read. parseDocument() deals with what surrounds the root value; parseElement() recognises one
// value and hands containers to parseDict() and parseArray(), which call it back for their
// contents. Common elements have a fast path for the usual spelling; when it does not fit, a
// general path that accepts attributes, entities, CDATA and comments starts again from the same
// element. Faults throw a ParseError with an offset into the text, so no method carries on after
// one.
std::string quoted(std::string_view text) {
  std::string out = "'";
  out.append(text.substr(0, kMessageTextLimit));
  if (text.size() > kMessageTextLimit) out += "...";
  out += "'";
  return out;
}

inline bool isXmlSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Filled at compile time, so a test is one load. Bytes of 0x80 and above are not name characters:
// a name stops at the first non-ASCII letter, and the markup around it is then refused.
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

// Names match exactly, case included. Going by length first leaves at most five comparisons, and
// none for a foreign name of another length.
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

// Returns a view into the argument, so the text behind it must outlive the result.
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

// One reader serves one document: the cursor and the size hints belong to a single pass. Reads
// ahead of the cursor are compared with end_ first, as the buffer need not end in a NUL.
class XmlReader {
 public:
  // Containers use depths 1 to kMaxDepth as indexes into the hints, and checkDepth() comes before
  // any such use, so kMaxDepth + 2 slots are enough.
  XmlReader(std::string_view text, ValueSource* source)
      : source_(source),
        begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        sizeHints_(static_cast<std::size_t>(PropertyList::kMaxDepth) + 2, 0) {}

  Value parseDocument() {
    // Skips a UTF-8 byte order mark, which would otherwise count as text before the root element.
    if (startsWith("\xEF\xBB\xBF")) p_ += 3;
    if (startsWith("\xFE\xFF") || startsWith("\xFF\xFE")) fail(p_, "UTF-16 text is not supported");
    // Goes round again after the DOCTYPE, so comments and processing instructions may stand on
    // both sides of it.
    for (;;) {
      skipMisc();
      if (!startsWith("<!DOCTYPE")) break;
      skipDoctype();
    }
    if (p_ >= end_) fail(p_, "no plist element (empty file?)");
    if (*p_ != '<') fail(p_, "text before the root element");

    Value root;
    const char* start = p_;
    // Looks at the character after the name, so that a longer name such as plistx goes to
    // parseElement() and is reported as unknown.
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
      // One bit per byte, set where the byte is blank. Four blanks before other characters give
      // 0x000F, whose lowest zero bit, at 4, is how far to move. Since the mask is not 0xFFFF in
      // the branch below, that bit lies within this chunk.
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

  // Moves p_ past the first terminator at or after it. Callers step over the opening mark first,
  // so that the dashes that open a comment cannot also serve as its end.
  void skipPast(std::string_view terminator, const char* what) {
    const char* start = p_;
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    const std::size_t found = rest.find(terminator);
    if (found == std::string_view::npos) fail(start, std::string("unterminated ") + what);
    p_ += found + terminator.size();
  }

  // Between the elements of a container: nearly always a line break, the
  // indentation and the next tag, which need none of skipMisc's checks.
  void skipToMarkup() {
    skipSpace();
    // Needs two characters to decide; with fewer, or for a comment or processing instruction,
    // skipMisc() takes over.
    if (end_ - p_ >= 2 && *p_ == '<' && p_[1] != '!' && p_[1] != '?') return;
    skipMisc();
  }

  // White space, comments and processing instructions between elements.
  [[gnu::noinline]] void skipMisc() {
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
      // A quoted literal is jumped as a whole, since square and angle brackets inside it do not
      // count.
      if (c == '"' || c == '\'') {
        const void* close = std::memchr(p_ + 1, c, static_cast<std::size_t>(end_ - p_ - 1));
        if (!close) break;
        p_ = static_cast<const char*>(close) + 1;
        continue;
      }
      // Comments in the internal subset may hold a lone apostrophe, which would otherwise open a
      // literal.
      if (bracketDepth > 0 && startsWith("<!--")) {
        p_ += 4;
        skipPast("-->", "comment");
        continue;
      }
      ++p_;
      if (c == '[') {
        ++bracketDepth;
      } else if (c == ']') {
        // Held at 0, because a stray closing bracket would otherwise make the depth negative and
        // hide the real end.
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
      // Searches for the same quote that opened the value, so the other quote, a slash or an angle
      // bracket may stand inside. The value itself is not kept.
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
    // Compares the whole name, so crossed elements fail here, at the offset of the end tag.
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
      // The lowest set bit marks the nearest stop: hits of 0x0120 give q + 5.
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
    // p_ has not moved when this fails, so the caller can read the same text again the slow way.
    // An ampersand, CDATA, a comment or a spaced end tag ends here, as does running into the end
    // of the file.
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
        // p_ - 3 leaves out the closing mark. The section is copied as it stands, so an ampersand
        // in it is not decoded.
        out.append(start, p_ - 3);
        continue;
      }
      // A comment adds nothing, so the text on both sides of it joins: a, comment, b reads as ab.
      if (startsWith("<!--")) {
        p_ += 4;
        skipPast("-->", "comment");
        continue;
      }
      fail(lt, "element inside <" + std::string(name) + ">");
    }
  }

  void appendDecoded(std::string& out, const char* from, const char* to) {
    // Copies the stretches between references unchanged and replaces each reference by its
    // character; from marks the first character not yet copied.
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
    // For #x41 the digits are 41 in base 16, for #65 they are 65 in base 10; both give 65. A
    // reference with no digits is refused.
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
      // Tested at each digit, so the next multiplication by at most 16 stays far below the limit
      // of 32 bits.
      if (codePoint > 0x10FFFF) {
        valid = false;
        break;
      }
    }
    // Surrogates are not characters by themselves, and UTF-8 has no valid form for them.
    if (!valid || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      fail(at, "bad character reference &" + std::string(entity.substr(0, kMessageTextLimit)) + ";");
    }
    return codePoint;
  }

  template <std::size_t N>
  Value stringLeaf(const char (&endTag)[N], std::string_view name) {
    // Plain text lies in one piece in the buffer, so with a source the leaf is given that source
    // and can point into it. Decoded text exists nowhere in the buffer in its final form, so the
    // last return passes a string of its own.
    std::string_view plain;
    if (plainText(endTag, plain)) {
      return source_ ? Value::leaf(Value::Type::String, plain, *source_)
                     : Value::leaf(Value::Type::String, plain);
    }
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
      // Dispatches on the first letter, so at most one literal is compared. No case moves p_
      // unless it matches, so the general path below starts at the same bracket.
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
    // An empty name here means a closing tag, a declaration or a stray bracket where a value
    // should start.
    if (name.empty()) fail(start, "malformed markup where a value was expected");
    const Tag tag = tagFromName(name);
    if (tag == Tag::Unknown)
      fail(start, "unknown element <" + std::string(name.substr(0, kMessageTextLimit)) + ">");
    const bool empty = finishStartTag(name);

    switch (tag) {
      case Tag::Dict:
        // The empty form bypasses parseDict(), so it needs the depth check that emptyContainer()
        // makes on its own.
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
        // An empty number or date element gives a leaf with empty text, not a fault.
        if (empty) return Value::leaf(type, std::string());
        const std::string decoded = text(name);
        return Value::leaf(type, trimmed(decoded));
      }
      case Tag::Data:
        return Value::leaf(Value::Type::Data, empty ? std::string() : decodeBase64(start, text(name)));
      case Tag::True:
      case Tag::False:
        // text() runs for the long form alone, since it consumes the end tag; white space between
        // the tags is let through.
        if (!empty && !trimmed(text(name)).empty()) fail(start, "<" + std::string(name) + "> must be empty");
        return Value::leaf(Value::Type::Boolean, std::string_view(tag == Tag::True ? "true" : "false"));
      // parseDict() takes its keys itself, so one that arrives here is misplaced. fail() does not
      // return, hence no break.
      case Tag::Key:
        fail(start, "<key> outside a dictionary");
      case Tag::Plist:
        fail(start, "<plist> inside a value");
      case Tag::Unknown:
        break;
    }
    fail(start, "unknown element");
  }

  // Comes first in the container methods, before sizeHint() indexes by depth and before the
  // recursion goes further.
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
    skipToMarkup();
    if (p_ >= end_) fail(p_, std::string("unexpected end of file inside ") + context);
    if (*p_ != '<') fail(p_, std::string("text inside ") + context);
  }

  // Containers at one depth tend to have alike sizes (nodes of a level), so
  // each one reserves what the larger of its recent neighbours at that depth
  // held: a level's sprites and plain nodes differ by a few keys, and
  // reserving for the last one alone regrew every sprite after a plain node.
  // A much smaller container halves the hint, so a run of small ones soon
  // reserves little. The hint is capped so that one huge container cannot
  // make all its neighbours reserve too much.
  std::size_t sizeHint(int depth) const { return sizeHints_[static_cast<std::size_t>(depth)]; }

  template <typename Vector>
  void finishSize(int depth, Vector& elements) {
    constexpr std::size_t kHintLimit = 64;
    std::uint32_t& hint = sizeHints_[static_cast<std::size_t>(depth)];
    const auto size = static_cast<std::uint32_t>(std::min(elements.size(), kHintLimit));
    // With a hint of 40, a container of 10 lowers it to 25 and a second one to 17; a third leaves
    // it, since 20 is not below 17. A container of 50 sets 50 at once.
    if (size > hint) {
      hint = size;
    } else if (2 * size < hint) {
      hint = (hint + size) / 2;
    }
    // Gives back a reservation that proved far too large: 3 elements in room for 64 exceed the
    // limit of 2 * 3 + 8 = 14. The slack of 8 avoids a reallocation for small differences.
    if (elements.capacity() > 2 * elements.size() + 8) elements.shrink_to_fit();
  }

  // After "<dict>".
  Value parseDict(int depth, const char* start) {
    checkDepth(depth, start);
    std::vector<ValueMap::value_type> entries;
    entries.reserve(sizeHint(depth));
    // Checked while the previous key is still in cache; saves a pass at the end.
    bool sorted = true;
    for (;;) {
      expectElementStart("<dict>");
      if (p_ + 1 < end_ && p_[1] == '/') {
        expectEndTag("dict");
        break;
      }
      const char* keyStart = p_;
      std::string_view key;
      bool plainKey = false;
      if (startsWith("<key>")) {
        p_ += 5;
        plainKey = plainText("</key>", key);
      }
      std::string decodedKey;  // entities, CDATA and the like
      if (!plainKey) {
        // Goes back to just past the bracket, as the attempt above may have moved p_ by 5.
        p_ = keyStart + 1;
        const std::string_view name = readName();
        if (name != "key") {
          fail(keyStart,
               "expected <key> in <dict>, found <" + std::string(name.substr(0, kMessageTextLimit)) + ">");
        }
        if (!finishStartTag(name)) decodedKey = text(name);
        // key now views decodedKey, which is declared outside this block so that it lives until
        // the entry is built.
        key = decodedKey;
      }
      skipToMarkup();
      // Another key or the end of the dictionary means this key has no value. The fifth character
      // is looked at so that a name merely starting with key is left to parseElement(), which
      // reports it as unknown.
      const bool valueFollows = p_ + 1 < end_ && *p_ == '<' && p_[1] != '/' &&
                                !(startsWith("<key") && p_ + 4 < end_ && !isNameChar(p_[4]));
      if (!valueFollows) fail(keyStart, "key " + quoted(key) + " has no value");
      // Strictly ascending, so a duplicate key also clears the flag, and once cleared it stays so.
      // Keys a, c, b clear it at b.
      if (sorted && !entries.empty()) sorted = entries.back().first.view() < key;
      // Read first and moved in once: an empty slot filled afterwards costs a move and an assignment.
      Value value = parseElement(depth);
      entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                           std::forward_as_tuple(std::move(value)));
    }
    finishSize(depth, entries);
    return Value(ValueMap::fromEntries(std::move(entries), sorted));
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
      // The depth is passed on as it is; parseElement() adds the level when it meets another
      // container.
      items.push_back(parseElement(depth));
    }
    finishSize(depth, items);
    return Value(std::move(items));
  }

  std::string decodeBase64(const char* start, std::string_view encoded) const {
    std::string bytes;
    // Four digits give three bytes; white space only makes this too large, and the extra 3 cover
    // an incomplete last group.
    bytes.reserve(encoded.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : encoded) {
      if (isXmlSpace(c)) continue;
      if (c == '=') {
        // After padding, white space and more padding are accepted, but a further digit is a
        // fault.
        padding = true;
        continue;
      }
      const int digit = base64Digit(c);
      if (digit < 0 || padding) fail(start, "invalid base64 in <data>");
      accumulator = (accumulator << 6) | static_cast<std::uint32_t>(digit);
      bits += 6;
      // For TWE= the digits are 19, 22 and 4. After the second, 12 bits are held and 1238 >> 4 =
      // 77 goes out; after the third, 79236 >> 2 has the low byte 97. The 2 bits left are dropped.
      // Bits shifted out of the accumulator's top have been written already.
      if (bits >= 8) {
        bits -= 8;
        bytes += static_cast<char>((accumulator >> bits) & 0xFF);
      }
    }
    return bytes;
  }

  ValueSource* source_;  // or null: every leaf copies its text
  // Start of the text, kept to turn a position into the offset of a fault.
  const char* begin_;
  const char* p_;
  const char* end_;
  std::vector<std::uint32_t> sizeHints_;  // by depth
};

}  // namespace

Value plist::parseXml(std::string_view text, ValueSource* source) {
  return XmlReader(text, source).parseDocument();
}

}  // namespace qw
