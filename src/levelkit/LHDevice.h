#pragma once
// One entry of a level's device table: a screen size in pixels, the image
// folder variant for it and its pixels per point.

#include <span>
#include <string>
#include <utility>

#include "engine/Geometry.h"
#include "levelkit/LHDictionary.h"

class LHDevice {
 public:
  // The size every level is laid out for first; its entries win.
  static constexpr qw::Size kReferenceSize{750.0f, 1334.0f};
  static constexpr const char* kReferenceKey = "750x1334";  // sizeKey(kReferenceSize)

  LHDevice() = default;
  // Reads "size", "suffix" and "ratio".
  explicit LHDevice(LHDictionary dict);

  [[nodiscard]] qw::Size getSize() const { return size_; }
  [[nodiscard]] const std::string& getSuffix() const { return suffix_; }
  [[nodiscard]] float getRatio() const { return ratio_; }
  void setSuffix(std::string suffix) { suffix_ = std::move(suffix); }
  void setRatio(float ratio) { ratio_ = ratio; }

  // The entry of the reference size, else the first, else none.
  [[nodiscard]] static LHDevice* currentDeviceFromArray(std::span<LHDevice> devices);
  [[nodiscard]] static const LHDevice* currentDeviceFromArray(std::span<const LHDevice> devices);
  // The entry whose size equals `size` exactly, else the first, else none.
  [[nodiscard]] static const LHDevice* deviceFromArrayWithSize(std::span<const LHDevice> devices,
                                                               qw::Size size);
  // The text under the key "<width>x<height>" (whole numbers), or empty text.
  [[nodiscard]] static const std::string& devicePosition(LHDictionary dict, qw::Size size);
  // "750x1334" for the reference size.
  [[nodiscard]] static std::string sizeKey(qw::Size size);

 private:
  qw::Size size_;
  std::string suffix_;
  float ratio_ = 0.0f;
};
