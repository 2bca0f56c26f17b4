/*
 * Picks an entry from a level's device table and forms the text keys under which per-device values
 * are stored. The searches compare sizes exactly and fall back to the first entry, so null means
 * an empty table. The pointers they return point into the caller's array and last no longer than
 * it does.
 */
#include "levelkit/LHDevice.h"

#include <cmath>
#include <cstdio>

LHDevice::LHDevice(LHDictionary dict)
    : size_(dict.sizeForKey("size")),
      suffix_(dict.stringForKey("suffix")),
      ratio_(dict.floatForKey("ratio")) {}

LHDevice* LHDevice::currentDeviceFromArray(std::span<LHDevice> devices) {
  for (LHDevice& device : devices) {
    if (device.getSize() == kReferenceSize) return &device;
  }
  return devices.empty() ? nullptr : &devices.front();
}

const LHDevice* LHDevice::currentDeviceFromArray(std::span<const LHDevice> devices) {
  for (const LHDevice& device : devices) {
    if (device.getSize() == kReferenceSize) return &device;
  }
  return devices.empty() ? nullptr : &devices.front();
}

const LHDevice* LHDevice::deviceFromArrayWithSize(std::span<const LHDevice> devices, qw::Size size) {
  for (const LHDevice& device : devices) {
    if (device.getSize() == size) return &device;
  }
  return devices.empty() ? nullptr : &devices.front();
}

std::string LHDevice::sizeKey(qw::Size size) {
  // Whole numbers as the editor writes them; sizes beyond int range do not
  // occur in device tables and are clamped rather than overflowing.
  const auto whole = [](float value) {
    if (!std::isfinite(value)) return 0LL;
    // Limited before the cast, since converting a number outside the integer's range is undefined.
    // The cast drops the fraction, so 750.9 is written as 750.
    const double clamped = std::fmax(std::fmin(static_cast<double>(value), 1e15), -1e15);
    return static_cast<long long>(clamped);
  };
  char key[64];
  std::snprintf(key, sizeof key, "%lldx%lld", whole(size.width), whole(size.height));
  return key;
}

const std::string& LHDevice::devicePosition(LHDictionary dict, qw::Size size) {
  return dict.stringForKey(sizeKey(size));
}
