#pragma once
// A read-only view over an array of a property list, with the level kit's
// typed readers. It adds no state: the array belongs to whoever loaded the
// file and must outlive the view.
//
// A default-constructed view is "none" (a missing key); a value that is not an
// array reads as an empty one. Indices are a programmer's matter: one past the
// end asserts in the test builds and reads as empty text or none in a release.

#include <cstddef>
#include <string>

#include "engine/Geometry.h"
#include "engine/Value.h"

class LHDictionary;

class LHArray {
 public:
  LHArray() = default;
  LHArray(const qw::ValueVector& vector) : vector_(&vector) {}  // NOLINT: a view converts freely

  // None for a null pointer; the value taken as an array otherwise (no type test).
  [[nodiscard]] static LHArray fromValue(const qw::Value* value);

  [[nodiscard]] explicit operator bool() const { return vector_ != nullptr; }
  [[nodiscard]] const qw::ValueVector* getValueVector() const { return vector_; }

  [[nodiscard]] std::size_t count() const { return vector_ ? vector_->size() : 0; }
  [[nodiscard]] bool empty() const { return count() == 0; }

  // The element, or null when the index is outside the array.
  [[nodiscard]] const qw::Value* objectAtIndex(std::size_t index) const;
  [[nodiscard]] LHDictionary dictAtIndex(std::size_t index) const;
  [[nodiscard]] LHArray arrayAtIndex(std::size_t index) const;
  [[nodiscard]] const std::string& stringAtIndex(std::size_t index) const;
  [[nodiscard]] qw::Vec2 pointAtIndex(std::size_t index) const;

  [[nodiscard]] qw::ValueVector::const_iterator begin() const;
  [[nodiscard]] qw::ValueVector::const_iterator end() const;

 private:
  const qw::ValueVector* vector_ = nullptr;
};
