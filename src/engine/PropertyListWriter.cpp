// Property lists written as XML, tab-indented.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/PropertyList.h"

namespace qw {
namespace {

// Builds the document as one growing string: writeXml() puts down the header and the plist
// element, and writeValue() walks the tree between them, calling itself for the items of
// containers. A value writes its own indentation and ends its own line, so callers add neither.
// Text passes through appendEscaped() and data through appendBase64(); numbers and dates are
// written as the text the value holds.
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
        // A carriage return is written as a numeric reference, since a conforming XML reader turns
        // a raw one into a line break.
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
  // Written as i + 2 < size, since size - 2 would wrap for fewer than 2 bytes. Empty input enters
  // neither the loop nor the branches below and adds nothing.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += kDigits[n & 63];
  }
  // One byte is left: 0x4D becomes n = 0x4D0000, whose top two digits are 19 and 16, so the output
  // is TQ==.
  if (i + 1 == bytes.size()) {
    const std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    // Two bytes fill three digits, so 0x4D 0x61 gives TWE=.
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
        // Skipped before its key is written, because the reader refuses a key without a value.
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
      // Reached for a null root alone, as containers skip their null items; it reads back as an
      // empty string, not as null.
      out += "<string></string>\n";
      break;
  }
}

}  // namespace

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
