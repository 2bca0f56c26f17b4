#pragma once
// Class-level utilities of the level kit: the text forms of compound values,
// path components, image paths, the wall clock, a few geometric operations.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

class LHValue;

class LHUtils {
 public:
  // Degrees and radians, with the kit's own factors.
  static constexpr float kDegreesToRadians = 0.017453292f;  // π / 180
  static constexpr float kRadiansToDegrees = 57.29578f;     // 180 / π

  // --- text forms -------------------------------------------------------------
  // "{x, y}", "{w, h}" and "{{x, y}, {w, h}}" (the colour form is the rectangle
  // form). Whitespace may surround every brace, comma and number; numbers are
  // decimal (an exponent is allowed). Empty or malformed text, and numbers
  // that are not finite floats, read as zero.
  [[nodiscard]] static qw::Vec2 pointFromString(std::string_view text);
  // The point form, telling malformed text apart: false leaves `point` as it was.
  [[nodiscard]] static bool parsePoint(std::string_view text, qw::Vec2& point);
  [[nodiscard]] static qw::Size sizeFromString(std::string_view text);
  [[nodiscard]] static qw::Rect rectFromString(std::string_view text);

  // The colour form {{r, g}, {b, a}} as 8-bit RGB: each of r, g, b times 255,
  // truncated, kept modulo 256; alpha dropped. Malformed text reads as black.
  [[nodiscard]] static qw::Color3B color3BFromString(std::string_view text);

  // A number converted to an unsigned integer with only its low 8 bits kept:
  // 127.9 gives 127, 300 gives 44, -1 gives 255 (NaN gives 0).
  [[nodiscard]] static std::uint8_t truncatedLowByte(double value);

  // --- paths ------------------------------------------------------------------
  // "a/b.png" → "b.png"; "a/b/" → "b/"; "icon.png" → "icon.png".
  [[nodiscard]] static std::string getLastPathComponent(std::string_view path);
  // The directory part with its final "/", or empty text for a bare name.
  [[nodiscard]] static std::string removeLastPathComponent(std::string_view path);
  // folder + suffix + "/" + fileName: the folder carries its own trailing "/".
  [[nodiscard]] static std::string getImagePathWithFilename(std::string_view fileName,
                                                            std::string_view folder, std::string_view suffix);

  // --- time and geometry --------------------------------------------------------
  // Wall-clock time in whole milliseconds.
  [[nodiscard]] static std::uint64_t LHMillisecondNow();
  // The crossing point of segment a1–a2 with segment b1–b2 (end points count),
  // or none for parallel or missing segments. Shared (autoreleased) when made.
  [[nodiscard]] static LHValue* LHLinesIntersection(qw::Vec2 a1, qw::Vec2 a2, qw::Vec2 b1, qw::Vec2 b2);
  [[nodiscard]] static float LHPointLength(qw::Vec2 point);
  [[nodiscard]] static qw::Vec2 LHPointNormalize(qw::Vec2 point);
  [[nodiscard]] static qw::Vec2 LHPointScaled(qw::Vec2 point, float scale);
  // The angle reduced to [0, 360).
  [[nodiscard]] static double LHNormalAbsoluteAngleDegrees(double angle);
};
