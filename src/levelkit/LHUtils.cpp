/*
 * Parses brace-delimited text into points, sizes, rectangles and colours, and adds stateless
 * helpers for paths, time and geometry. The text functions share one reader that moves a cursor
 * forward and stops at the first token out of place. Sizes are read through the point form and
 * colours through the rectangle form, so both inherit the zero result for malformed text.
 */
#include "levelkit/LHUtils.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/ShortDecimal.h"
#include "levelkit/LHValue.h"

namespace {

// A strict reader of the brace forms: every token must be where the form
// expects it, or the whole text is malformed.
class TextFormReader {
 public:
  // Keeps pointers into the caller's characters and copies nothing, so the text must outlive the
  // reader.
  explicit TextFormReader(std::string_view text) : position_(text.data()), end_(text.data() + text.size()) {}

  bool brace(char expected) {
    skipSpace();
    if (position_ == end_ || *position_ != expected) return false;
    ++position_;
    return true;
  }

  bool number(float& out) {
    skipSpace();
    const char* start = position_;
    if (start != end_ && *start == '+') ++start;  // from_chars takes no plus sign
    // The short decimal reader gets the first try; when it declines, from_chars starts again from
    // the same character.
    if (qw::ShortDecimal decimal; decimal.read(start, end_) && decimal.toFloat(out)) {
      position_ = decimal.end;
      return true;
    }
    float value = 0.0f;
    auto [next, error] = std::from_chars(start, end_, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so the finite test is what turns those words away.
    if (error != std::errc() || !std::isfinite(value)) return false;
    position_ = next;
    out = value;
    return true;
  }

  // Stops at the first missing token. `first` may already be written when a later token fails, so
  // callers read into locals.
  bool pair(float& first, float& second) {
    return brace('{') && number(first) && brace(',') && number(second) && brace('}');
  }

  // Without this check "{1, 2} x" would pass as a point, because the pair itself is complete.
  bool finished() {
    skipSpace();
    return position_ == end_;
  }

 private:
  void skipSpace() {
    while (position_ != end_ &&
           (*position_ == ' ' || *position_ == '\t' || *position_ == '\n' || *position_ == '\r')) {
      ++position_;
    }
  }

  const char* position_;
  const char* end_;
};

}  // namespace

qw::Vec2 LHUtils::pointFromString(std::string_view text) {
  qw::Vec2 point;
  return parsePoint(text, point) ? point : qw::Vec2{};
}

bool LHUtils::parsePoint(std::string_view text, qw::Vec2& point) {
  TextFormReader reader(text);
  float x = 0.0f;
  float y = 0.0f;
  if (!reader.pair(x, y) || !reader.finished()) return false;
  // Assigned only once the whole text has passed, so a half-read pair never reaches the caller.
  point = {x, y};
  return true;
}

qw::Size LHUtils::sizeFromString(std::string_view text) {
  const qw::Vec2 pair = pointFromString(text);
  return {pair.x, pair.y};
}

qw::Rect LHUtils::rectFromString(std::string_view text) {
  TextFormReader reader(text);
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  if (!(reader.brace('{') && reader.pair(x, y) && reader.brace(',') && reader.pair(width, height) &&
        reader.brace('}') && reader.finished())) {
    return {};
  }
  return {x, y, width, height};
}

qw::Color3B LHUtils::color3BFromString(std::string_view text) {
  const qw::Rect components = rectFromString(text);
  // "{{0.5, 1}, {0, 1}}" gives 127, 255, 0: 127.5 loses its fraction, and the fourth number is
  // parsed but not used.
  return {truncatedLowByte(static_cast<double>(components.origin.x) * 255.0),
          truncatedLowByte(static_cast<double>(components.origin.y) * 255.0),
          truncatedLowByte(static_cast<double>(components.size.width) * 255.0)};
}

std::uint8_t LHUtils::truncatedLowByte(double value) {
  if (value >= 0.0 && value < 256.0) return static_cast<std::uint8_t>(value);  // every alpha a level writes
  // Infinities end here too: fmod would make them NaN, which has no defined conversion to an
  // integer.
  if (!std::isfinite(value)) return 0;
  // Exact for every finite double: the remainder of the truncated value by 256,
  // taken as the two's-complement low byte.
  double remainder = std::fmod(std::trunc(value), 256.0);
  // fmod keeps the sign of its first argument: -300.5 truncates to -300, leaves -44, and becomes
  // 212 here.
  if (remainder < 0.0) remainder += 256.0;
  return static_cast<std::uint8_t>(static_cast<int>(remainder));
}

std::string LHUtils::getLastPathComponent(std::string_view path) {
  const std::size_t last = path.rfind('/');
  if (last == std::string_view::npos) return std::string(path);
  if (last + 1 < path.size()) return std::string(path.substr(last + 1));
  // Ends with "/": the component before it, its trailing "/" included.
  if (last == 0) return std::string(path);
  // The search starts left of the final "/", at index 1 for "a/b/", which yields "b/". `last` is
  // at least 1 here, so the subtraction cannot wrap.
  const std::size_t before = path.rfind('/', last - 1);
  if (before == std::string_view::npos) return std::string(path);
  return std::string(path.substr(before + 1));
}

std::string LHUtils::removeLastPathComponent(std::string_view path) {
  const std::string last = getLastPathComponent(path);
  // The last component is a suffix of the path, so cutting its length leaves the directory:
  // "a/b.png" keeps 7 - 5 = 2 characters, "a/".
  return std::string(path.substr(0, path.size() - last.size()));
}

std::string LHUtils::getImagePathWithFilename(std::string_view fileName, std::string_view folder,
                                              std::string_view suffix) {
  std::string path;
  // The extra 1 is the "/" between suffix and name, so the appends fit in a single allocation.
  path.reserve(folder.size() + suffix.size() + 1 + fileName.size());
  path.append(folder).append(suffix).append("/").append(fileName);
  return path;
}

// Reads the system clock, which can be set back, so a later call may return a smaller number.
std::uint64_t LHUtils::LHMillisecondNow() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const auto seconds = sinceEpoch / 1000000;
  const auto microsecondsPart = sinceEpoch % 1000000;
  const double milliseconds =
      static_cast<double>(seconds * 1000) + static_cast<double>(microsecondsPart) * 0.001;
  // The cast drops the fraction: 5 s and 250999 µs make 5250.999, returned as 5250.
  return static_cast<std::uint64_t>(milliseconds);
}

LHValue* LHUtils::LHLinesIntersection(qw::Vec2 a1, qw::Vec2 a2, qw::Vec2 b1, qw::Vec2 b2) {
  const double x1 = a1.x, y1 = a1.y, x2 = a2.x, y2 = a2.y;
  const double x3 = b1.x, y3 = b1.y, x4 = b2.x, y4 = b2.y;
  const double d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  // The determinant is zero for parallel lines and also when either segment has no length;
  // dividing by it would give no point.
  if (d == 0.0 || !std::isfinite(d)) return nullptr;

  const double pre = x1 * y2 - y1 * x2;
  const double post = x3 * y4 - y3 * x4;
  // For (0,0)–(2,2) and (0,2)–(2,0): d = -8, pre = 0, post = -4, so x and y are both -8 / -8 = 1.
  const double x = (pre * (x3 - x4) - (x1 - x2) * post) / d;
  const double y = (pre * (y3 - y4) - (y1 - y2) * post) / d;

  // The formula treats both segments as endless lines, so the point must also lie within each
  // segment's bounds. End points may come in either order, hence min and max.
  const auto outside = [](double v, double e1, double e2) {
    return v < std::min(e1, e2) || v > std::max(e1, e2);
  };
  if (outside(x, x1, x2) || outside(x, x3, x4) || outside(y, y1, y2) || outside(y, y3, y4)) return nullptr;
  return LHValue::create(qw::Vec2{static_cast<float>(x), static_cast<float>(y)});
}

float LHUtils::LHPointLength(qw::Vec2 point) { return std::sqrt(point.x * point.x + point.y * point.y); }

qw::Vec2 LHUtils::LHPointNormalize(qw::Vec2 point) {
  const float length = LHPointLength(point);
  return {point.x / length, point.y / length};
}

qw::Vec2 LHUtils::LHPointScaled(qw::Vec2 point, float scale) { return {point.x * scale, point.y * scale}; }

double LHUtils::LHNormalAbsoluteAngleDegrees(double angle) {
  double reduced = std::fmod(angle, 360.0);
  // fmod keeps the sign, so -450 reduces to -90 and is lifted to 270.
  if (reduced < 0.0) reduced += 360.0;
  return reduced;
}
