/*
 * Each create passes its argument to the matching init, which fills one field; whoever keeps the
 * autoreleased result must retain it.
 */
#include "levelkit/LHValue.h"

LHValue* LHValue::create(const qw::Vec2& point) { return qw::createAutoreleased<LHValue>(point); }

LHValue* LHValue::create(const qw::Color4F& color) { return qw::createAutoreleased<LHValue>(color); }

bool LHValue::init(const qw::Vec2& point) {
  point_ = point;
  return true;
}

bool LHValue::init(const qw::Color4F& color) {
  color_ = color;
  return true;
}
