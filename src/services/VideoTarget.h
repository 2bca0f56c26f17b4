#pragma once
// A "not owned" link to a CBCallback that can never dangle.
//
// The screens that ask for videos are reference-counted nodes: for those the
// link is weak and reads as null once the screen is gone, so a late video
// event of a screen already left cannot reach freed memory. A target that is
// not reference-counted is kept as a plain pointer and must outlive its use.

#include "engine/Ref.h"
#include "services/CBCallback.h"

namespace quizway {

class VideoTarget {
 public:
  using CBCallback = iOSBridge::Callbacks::CBCallback;

  void set(CBCallback* target) {
    target_ = target;
    qw::Ref* counted = dynamic_cast<qw::Ref*>(target);
    counted_ = counted != nullptr;
    weak_ = counted;
  }
  /// Null when none was set, or when a counted target has been destroyed.
  [[nodiscard]] CBCallback* get() const {
    if (counted_ && weak_.expired()) return nullptr;
    return target_;
  }

 private:
  CBCallback* target_ = nullptr;
  qw::WeakPtr<qw::Ref> weak_;
  bool counted_ = false;
};

}  // namespace quizway
