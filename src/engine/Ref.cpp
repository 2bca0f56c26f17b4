#include "engine/Ref.h"

#include <algorithm>

namespace qw {

Ref::~Ref() {
  if (weakControl_) {
    weakControl_->object = nullptr;
    if (weakControl_->weakCount == 0) delete weakControl_;
  }
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release on a released object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

detail::WeakControl* Ref::weakControl() {
  if (!weakControl_) {
    weakControl_ = new detail::WeakControl{this, 0};
  }
  return weakControl_;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::clear() {
  std::vector<Ref*> releasing;
  releasing.swap(objects_);
  for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace qw
