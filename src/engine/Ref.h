#pragma once
// Intrusive reference counting.
//
// An object starts with one reference, owned by whoever created it. Creators
// named create*() hand it to the autorelease pool, which drops that reference
// at the end of the frame unless something retained it in between (a parent
// node, a RefPtr). WeakPtr is for "not owned" links: it reads as null once the
// object is gone, so it can never dangle.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Assert.h"

namespace qw {

class Ref;

namespace detail {
// Shared between an object and its weak references; outlives the object while
// any WeakPtr still points at it.
struct WeakControl {
  Ref* object = nullptr;
  uint32_t weakCount = 0;
};
}  // namespace detail

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() {
    QW_ASSERT(referenceCount_ > 0, "retain on a released object");
    ++referenceCount_;
  }
  void release();
  /// Hands one reference to the current autorelease pool; returns this.
  Ref* autorelease();
  [[nodiscard]] uint32_t getReferenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  template <class T>
  friend class WeakPtr;
  detail::WeakControl* weakControl();

  friend class AutoreleasePool;
  uint32_t referenceCount_ = 1;
  uint32_t autoreleasesPending_ = 0;  // references the pool holds until it drains
  detail::WeakControl* weakControl_ = nullptr;
};

/// Strong reference: retains on copy, releases on destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) {  // NOLINT(google-explicit-constructor)
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}  // NOLINT
  ~RefPtr() {
    if (object_) object_->release();
  }
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  /// Takes over a reference the caller already owns (no retain).
  static RefPtr adopt(T* object) {
    RefPtr p;
    p.object_ = object;
    return p;
  }

  [[nodiscard]] T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  operator T*() const { return object_; }  // NOLINT(google-explicit-constructor)
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

 private:
  T* object_ = nullptr;
};

/// Weak reference: never keeps the object alive, reads null once it is gone.
template <class T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(T* object) { assign(object); }  // NOLINT(google-explicit-constructor)
  WeakPtr(const WeakPtr& other) { copyFrom(other.control_); }
  WeakPtr& operator=(const WeakPtr& other) {
    if (this != &other) {
      drop();
      copyFrom(other.control_);
    }
    return *this;
  }
  WeakPtr& operator=(T* object) {
    drop();
    assign(object);
    return *this;
  }
  ~WeakPtr() { drop(); }

  [[nodiscard]] T* get() const {
    return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] bool expired() const { return get() == nullptr; }
  void reset() { drop(); }

 private:
  void assign(T* object) {
    if (!object) return;
    control_ = static_cast<Ref*>(object)->weakControl();
    ++control_->weakCount;
  }
  void copyFrom(detail::WeakControl* control) {
    control_ = control;
    if (control_) ++control_->weakCount;
  }
  void drop() {
    if (!control_) return;
    if (--control_->weakCount == 0 && control_->object == nullptr) delete control_;
    control_ = nullptr;
  }

  detail::WeakControl* control_ = nullptr;
};

/// Holds references handed over by autorelease() until the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void addObject(Ref* object) { objects_.push_back(object); }
  /// Releases everything added so far; objects added while clearing are kept
  /// for the next clear.
  void clear();
  [[nodiscard]] bool contains(const Ref* object) const;
  [[nodiscard]] size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

/// Creates T, runs `init` on it (a callable taking T& and answering whether
/// it took) and answers it autoreleased, or null, destroyed, when it did not:
/// the engine-wide creator pattern, for initialisers of any name.
template <class T, class Init>
T* createAutoreleasedWith(Init&& init) {
  T* object = new T();
  if (std::forward<Init>(init)(*object)) {
    object->autorelease();
    return object;
  }
  object->release();
  return nullptr;
}

/// The same with T's own init(args...).
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  return createAutoreleasedWith<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
}

/// Hands a new object to the pool and answers it with its own type: the
/// creator pattern where nothing can fail.
template <class T>
T* autoreleased(T* object) {
  object->autorelease();
  return object;
}

/// Owning construction without the pool, for objects held only by RefPtr.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
  return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace qw
