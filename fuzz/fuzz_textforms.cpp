// The text forms of points, sizes, rectangles and colours, and the path and
// number readers, on any text: they must answer zero for what they cannot
// read, and never a value that is not finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Value.h"
#include "levelkit/LHDevice.h"
#include "levelkit/LHDictionary.h"
#include "levelkit/LHUtils.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const qw::Vec2 point = LHUtils::pointFromString(text);
  require(finite(point.x, point.y));
  const qw::Size sizeForm = LHUtils::sizeFromString(text);
  require(sizeForm.width == point.x && sizeForm.height == point.y);
  const qw::Rect rect = LHUtils::rectFromString(text);
  require(finite(rect.origin.x, rect.origin.y) && finite(rect.size.width, rect.size.height));
  // A text is never both forms.
  require(point == qw::Vec2() || rect == qw::Rect());

  const qw::ValueMap map{{"text", text}, {"number", qw::Value::leaf(qw::Value::Type::Real, text)}};
  const LHDictionary dict(map);
  (void)dict.boolForKey("text");
  (void)dict.intForKey("number");
  (void)dict.floatForKey("number");
  (void)dict.colorForKey("text");
  (void)LHUtils::truncatedLowByte(dict.floatForKey("number"));
  (void)LHDevice::devicePosition(dict,
                                 point == qw::Vec2() ? LHDevice::kReferenceSize : qw::Size{point.x, point.y});

  const std::string last = LHUtils::getLastPathComponent(text);
  const std::string rest = LHUtils::removeLastPathComponent(text);
  require(rest + last == text);
  return 0;
}
