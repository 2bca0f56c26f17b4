#pragma once
// Keyframes of an animated property: a frame number and, per property kind,
// the values it holds (per node uuid, or a sprite frame name).
//
// A value that is missing, or that is not a finite number, is simply not
// held: the property then interpolates that node between the keyframes that
// do hold a value for it.

#include <string>
#include <unordered_map>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHAnimationProperty;

class LHFrame : public qw::Ref {
 public:
  // "frameIndex", then the value key of the kind.
  virtual bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property);

  [[nodiscard]] int frameNumber() const { return frameNumber_; }
  void setFrameNumber(int number) { frameNumber_ = number; }
  // One-time frames (sprite frames) are "shot" once per pass.
  [[nodiscard]] bool wasShot() const { return shot_; }
  void setWasShot(bool shot) { shot_ = shot; }
  [[nodiscard]] LHAnimationProperty* property() const { return property_; }

  LHFrame() = default;

 protected:
  ~LHFrame() override = default;

 private:
  int frameNumber_ = 0;
  bool shot_ = false;
  LHAnimationProperty* property_ = nullptr;  // the property owns its frames
};

// A frame holding one value per node uuid under `valueKey`.
template <class T>
class LHUuidValueFrame : public LHFrame {
 public:
  [[nodiscard]] const T* valueForUUID(const std::string& uuid) const {
    const auto it = values_.find(uuid);
    return it == values_.end() ? nullptr : &it->second;
  }
  void setValueForUUID(const std::string& uuid, T value) { values_.insert_or_assign(uuid, value); }
  [[nodiscard]] const std::unordered_map<std::string, T>& values() const { return values_; }
  // The held value, or the zero of T for a uuid the frame has no value for.
  [[nodiscard]] T valueOrZeroForUUID(const std::string& uuid) const {
    const T* value = valueForUUID(uuid);
    return value ? *value : T{};
  }

 protected:
  // The frame number, then each entry of `dict[key]` that `parse` (text to
  // value, false for none) makes a value of.
  template <class Parse>
  bool initValues(LHDictionary dict, LHAnimationProperty* property, const char* key, Parse parse) {
    LHFrame::initWithDictionary(dict, property);
    for (const auto& [uuid, text] : dict.dictForKey(key)) {
      T value{};
      if (parse(text, value)) values_.insert_or_assign(uuid.str(), value);
    }
    return true;
  }

  std::unordered_map<std::string, T> values_;
};

class LHPositionFrame : public LHUuidValueFrame<qw::Vec2> {
 public:
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;
  [[nodiscard]] qw::Vec2 positionForUUID(const std::string& uuid) const { return valueOrZeroForUUID(uuid); }
};

class LHRotationFrame : public LHUuidValueFrame<float> {
 public:
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;
  [[nodiscard]] float rotationForUUID(const std::string& uuid) const { return valueOrZeroForUUID(uuid); }
};

class LHScaleFrame : public LHUuidValueFrame<qw::Size> {
 public:
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;
  [[nodiscard]] qw::Size scaleForUUID(const std::string& uuid) const { return valueOrZeroForUUID(uuid); }
};

class LHOpacityFrame : public LHUuidValueFrame<float> {
 public:
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;
  [[nodiscard]] float opacityForUUID(const std::string& uuid) const { return valueOrZeroForUUID(uuid); }
};

class LHSpriteFrame : public LHFrame {
 public:
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;
  [[nodiscard]] const std::string& spriteFrameName() const { return spriteFrameName_; }

 private:
  std::string spriteFrameName_;
};
