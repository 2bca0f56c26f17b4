/*
 * Turns the bytes of a property list into a Value, a dictionary or an array. Each public function
 * ends up in parseOrLog, where a ParseError stops and becomes a log line, so a caller sees a null
 * Value or an empty container instead. The dictionary and array functions go through readRoot as
 * well, which turns away a root of another kind. An empty container can therefore mean a fault as
 * well as an empty list.
 */
#include "engine/PropertyList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/PropertyListParse.h"

// The reading entry points: which form a file is in, the root kind, and the one
// log line for a fault. The forms themselves: PropertyListXml.cpp,
// PropertyListBinary.cpp; writing: PropertyListWriter.cpp.

namespace qw {
namespace {

using plist::kNoOffset;
using plist::ParseError;

// Lines count from 1: with no newline before the offset the answer is 1. An offset past the end is
// taken as the end.
std::size_t lineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

Value parseOrLog(std::string_view bytes, std::string_view name, ValueSource* source = nullptr) {
  // A string_view need not end in a null character, which %s relies on, so the name is copied.
  const std::string printable(name);
  // Tested here too because buffers handed in directly have not passed through readWhole and its
  // limit.
  if (bytes.size() > PropertyList::kMaxBytes) {
    log("PropertyList: %s: too large (%zu bytes, at most %zu)", printable.c_str(), bytes.size(),
        PropertyList::kMaxBytes);
    return {};
  }
  try {
    // The length is checked first so that memcmp stays inside short input. `source` is not passed
    // on to the binary parser; only the XML one receives it.
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "bplist", 6) == 0) return plist::parseBinary(bytes);
    // The old text form, "{ key = value; }" or "( a, b )", has no markup at all.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    // Empty or blank input has no first character, skips this test and is left to parseXml to
    // judge.
    if (first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '(')) {
      log("PropertyList: %s: old-style (OpenStep) property lists are not read; save it as XML or binary",
          printable.c_str());
      return {};
    }
    return plist::parseXml(bytes, source);
  } catch (const ParseError& error) {
    // Some faults carry no position; lineOf would clamp the marker and name a line that has
    // nothing to do with them.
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

Value readRoot(std::string_view bytes, std::string_view name, Value::Type wanted) {
  Value root = parseOrLog(bytes, name);
  // A null root passes without a second message, which keeps a fault to one log line.
  if (root.isNull() || root.getType() == wanted) return root;
  const std::string printable(name);
  log("PropertyList: %s: the root is %s, expected %s", printable.c_str(), kindName(root.getType()),
      kindName(wanted));
  return Value();
}

// The file's bytes, or false after one log line in the reader's voice.
bool readWhole(const std::string& path, std::string& bytes) {
  std::string error;
  if (readFileBytes(path, bytes, {.maxBytes = PropertyList::kMaxBytes, .error = &error}) ==
      FileReadStatus::Ok)
    return true;
  log("PropertyList: %s", error.c_str());
  return false;
}

}  // namespace

ValueMap PropertyList::readDictionary(const std::string& fullPath) {
  std::string bytes;
  if (!readWhole(fullPath, bytes)) return {};
  // The path doubles as the name shown in log lines.
  return readDictionaryFromBuffer(bytes, fullPath);
}

ValueVector PropertyList::readArray(const std::string& fullPath) {
  std::string bytes;
  if (!readWhole(fullPath, bytes)) return {};
  return readArrayFromBuffer(bytes, fullPath);
}

ValueMap PropertyList::readDictionaryFromBuffer(std::string_view bytes, std::string_view name) {
  Value root = readRoot(bytes, name, Value::Type::Map);
  // The pointer is null when readRoot turned the input away. Otherwise the map lies in a local
  // Value and can be moved out without a copy.
  ValueMap* map = root.getValueMapIfAny();
  return map ? std::move(*map) : ValueMap();
}

ValueVector PropertyList::readArrayFromBuffer(std::string_view bytes, std::string_view name) {
  Value root = readRoot(bytes, name, Value::Type::Vector);
  ValueVector* vector = root.getValueVectorIfAny();
  return vector ? std::move(*vector) : ValueVector();
}

Value PropertyList::read(std::string_view bytes, std::string_view name) { return parseOrLog(bytes, name); }

Value PropertyList::readKeepingText(std::string bytes, std::string_view name) {
  try {
    // The source takes over the bytes, and the parser reads that same text, not the moved-from
    // argument. Making it happens outside parseOrLog's own try, hence the second handler for
    // running out of memory.
    ValueSource source(std::move(bytes));
    return parseOrLog(source.text(), name, &source);
  } catch (const std::bad_alloc&) {
    const std::string printable(name);
    log("PropertyList: %s: out of memory while reading", printable.c_str());
  }
  return Value();
}

}  // namespace qw
