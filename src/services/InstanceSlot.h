#pragma once
// The one object of a service wrapper: made on first use and kept for the
// life of the process, except that tests drop it so the next one starts fresh.

#include <memory>

namespace quizway {

template <class T>
std::unique_ptr<T>& instanceSlot() {
  static std::unique_ptr<T> instance;
  return instance;
}

/// The object in T's slot, made by `make` (which may call T's private
/// constructor) when there is none.
template <class T, class Make>
T* lazyInstance(Make make) {
  std::unique_ptr<T>& slot = instanceSlot<T>();
  if (!slot) slot.reset(make());
  return slot.get();
}

}  // namespace quizway
