#pragma once
// What a screen implements to hear that a rewarded video it asked for has
// been watched.

namespace iOSBridge::Callbacks {

class CBCallback {
 public:
  virtual void didFinshWatchingVideo(int) = 0;

 protected:
  // Nobody owns a screen through this interface, so it cannot be deleted
  // through it either.
  ~CBCallback() = default;
};

}  // namespace iOSBridge::Callbacks
