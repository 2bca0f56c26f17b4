/*
 * Checks how device entries are read and how one is picked from a list, by a wanted size or by the
 * reference size. Both searches fall back to the first entry and return null for an empty list.
 * The results point into the caller's array, so they hold only while its elements stay in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "levelkit/LHDevice.h"

namespace {

LHDevice makeDevice(const char* size, const char* suffix, double ratio) {
  // This map is gone once the helper returns, so a device must not point into it.
  const qw::ValueMap entry{{"size", size}, {"suffix", suffix}, {"ratio", ratio}};
  return LHDevice(LHDictionary(entry));
}

TEST(LHDevice, ReadsItsEntry) {
  const LHDevice device = makeDevice("{1242, 2208}", "iphone6plus", 3.0);
  EXPECT_EQ(device.getSize(), qw::Size(1242, 2208));
  EXPECT_EQ(device.getSuffix(), "iphone6plus");
  EXPECT_FLOAT_EQ(device.getRatio(), 3.0f);
}

TEST(LHDevice, TheReferenceEntryWinsElseTheFirst) {
  std::vector<LHDevice> devices{makeDevice("{1536, 2048}", "ipad", 2),
                                makeDevice("{750, 1334}", "iphone6", 2)};
  EXPECT_EQ(LHDevice::currentDeviceFromArray(std::span<LHDevice>(devices)), &devices[1]);
  devices.pop_back();
  EXPECT_EQ(LHDevice::currentDeviceFromArray(std::span<LHDevice>(devices)), &devices[0]);
  devices.clear();
  EXPECT_EQ(LHDevice::currentDeviceFromArray(std::span<LHDevice>(devices)), nullptr);
}

TEST(LHDevice, ExactSizeElseTheFirst) {
  const std::vector<LHDevice> devices{makeDevice("{640, 1136}", "a", 2), makeDevice("{1242, 2208}", "b", 3)};
  EXPECT_EQ(LHDevice::deviceFromArrayWithSize(devices, {1242, 2208}), &devices[1]);
  // One point off is no match, and the nearest size is not looked for.
  EXPECT_EQ(LHDevice::deviceFromArrayWithSize(devices, {1242, 2209}), &devices[0]);
  EXPECT_EQ(LHDevice::deviceFromArrayWithSize({}, {1242, 2208}), nullptr);
}

TEST(LHDevice, DevicePositionIsKeyedByWholeWidthAndHeight) {
  const qw::ValueMap positions{{"750x1334", "{0.5, 0.25}"}, {"640x1136", "{0, 0}"}};
  EXPECT_EQ(LHDevice::devicePosition(positions, {750, 1334}), "{0.5, 0.25}");
  // 750.7 gives 750, not 751: fractions are cut off, not rounded, before the key is made.
  EXPECT_EQ(LHDevice::devicePosition(positions, {750.7f, 1334.2f}), "{0.5, 0.25}");
  EXPECT_EQ(LHDevice::devicePosition(positions, {1242, 2208}), "");
  EXPECT_EQ(LHDevice::sizeKey(LHDevice::kReferenceSize), "750x1334");
}

}  // namespace
