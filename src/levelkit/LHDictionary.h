#pragma once
// A read-only view over a dictionary of a property list, with the level kit's
// typed readers. It adds no state: the dictionary belongs to whoever loaded
// the file and must outlive the view.
//
// A default-constructed view is "none" (a missing key); every reader of a none
// view answers the zero of its type. Text forms of compound values:
//   point {x, y}   size {w, h}   rectangle {{x, y}, {w, h}}
//   colour {{r, g}, {b, a}} with components in 0..1
// Empty or malformed text reads as zero (see LHUtils::pointFromString).

#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Value.h"
#include "levelkit/LHArray.h"

class LHDictionary {
 public:
  LHDictionary() = default;
  LHDictionary(const qw::ValueMap& map) : map_(&map) {}  // NOLINT: a view converts freely

  // None for a null pointer; the value taken as a dictionary otherwise (no type
  // test: any other kind reads as an empty dictionary).
  [[nodiscard]] static LHDictionary fromValue(const qw::Value* value);

  [[nodiscard]] explicit operator bool() const { return map_ != nullptr; }
  [[nodiscard]] const qw::ValueMap* getValueMap() const { return map_; }
  [[nodiscard]] std::size_t count() const { return map_ ? map_->size() : 0; }

  // The raw object, or null when the key is missing: readers that must tell
  // "missing" from "zero" ask this first.
  [[nodiscard]] const qw::Value* objectForKey(std::string_view key) const;
  [[nodiscard]] bool containsKey(std::string_view key) const { return objectForKey(key) != nullptr; }

  [[nodiscard]] LHDictionary dictForKey(std::string_view key) const;
  [[nodiscard]] LHArray arrayForKey(std::string_view key) const;
  [[nodiscard]] const std::string& stringForKey(std::string_view key) const;  // = ""
  [[nodiscard]] float floatForKey(std::string_view key) const;                // = 0
  [[nodiscard]] int intForKey(std::string_view key) const;                    // = 0
  // False for empty text, "0" and "false"; true for any other text.
  [[nodiscard]] bool boolForKey(std::string_view key) const;       // = false
  [[nodiscard]] qw::Vec2 pointForKey(std::string_view key) const;  // = (0, 0)
  [[nodiscard]] qw::Size sizeForKey(std::string_view key) const;   // = (0, 0)
  [[nodiscard]] qw::Rect rectForKey(std::string_view key) const;   // = zero rectangle
  // r, g, b times 255, truncated, kept modulo 256; alpha dropped.
  [[nodiscard]] qw::Color3B colorForKey(std::string_view key) const;  // = black

  [[nodiscard]] qw::ValueMap::const_iterator begin() const;
  [[nodiscard]] qw::ValueMap::const_iterator end() const;

 private:
  const qw::ValueMap* map_ = nullptr;
};
