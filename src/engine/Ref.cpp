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
  QW_ASSERT(referenceCount_ > 0, "release on a released object");
  // Each pending autorelease is a reference the pool will give back at the
  // end of the frame; releasing one of those now frees the object under it.
  QW_ASSERT(referenceCount_ > autoreleasesPending_,
            "one release too many: the autorelease pool still holds this object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ++autoreleasesPending_;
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
  for (Ref* object : releasing) {
    --object->autoreleasesPending_;
    object->release();
  }
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace qw
