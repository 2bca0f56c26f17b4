/*
 * Reads elements of a property-list array without owning it. The typed readers go through
 * objectAtIndex, so a view of none and an index past the end become null there and turn into none
 * or empty text in the callers.
 */
#include "levelkit/LHArray.h"

#include "engine/Assert.h"
#include "levelkit/LHDictionary.h"
#include "levelkit/LHUtils.h"

namespace {
const qw::ValueVector kEmptyVector;
// Static, because stringAtIndex returns a reference that must outlive the call.
const std::string kEmptyText;
}  // namespace

LHArray LHArray::fromValue(const qw::Value* value) {
  if (!value) return {};
  return LHArray(value->asValueVector());
}

const qw::Value* LHArray::objectAtIndex(std::size_t index) const {
  QW_ASSERT(vector_ == nullptr || index < vector_->size(), "LHArray index outside the array");
  if (!vector_ || index >= vector_->size()) return nullptr;
  return &(*vector_)[index];
}

LHDictionary LHArray::dictAtIndex(std::size_t index) const {
  return LHDictionary::fromValue(objectAtIndex(index));
}

LHArray LHArray::arrayAtIndex(std::size_t index) const { return fromValue(objectAtIndex(index)); }

const std::string& LHArray::stringAtIndex(std::size_t index) const {
  const qw::Value* value = objectAtIndex(index);
  return value ? value->asString() : kEmptyText;
}

qw::Vec2 LHArray::pointAtIndex(std::size_t index) const {
  return LHUtils::pointFromString(stringAtIndex(index));
}

qw::ValueVector::const_iterator LHArray::begin() const {
  // begin and end fall back to the same static vector, so a loop over none compares iterators of
  // one container and runs zero times.
  return vector_ ? vector_->begin() : kEmptyVector.begin();
}

qw::ValueVector::const_iterator LHArray::end() const { return vector_ ? vector_->end() : kEmptyVector.end(); }
