#pragma once
// Text to pixels: font lookup, line breaking, bidirectional layout, raster.
//
// [X] fonts by file name through the search paths (the game's own fonts), an
//     absolute path, or the bundled fallback (DejaVu Sans from Debian's
//     fonts-dejavu-core) with one message per missing name
// [X] shaping by SDL2_ttf's HarfBuzz; each run of one direction is shaped on
//     its own, Arabic runs right to left with the Arabic script so letters join
// [X] mixed Arabic, Latin and digits in one line: FriBidi's embedding levels,
//     runs put in visual order by the reordering rule (L2)
// [X] wrapping at spaces to a box width (a word longer than the box is broken
//     between letters), explicit line breaks, left/centre/right alignment,
//     top/centre/bottom placement in a box height (taller text is cut)
// [ ] no outlines, shadows, kerning across runs, or per-glyph colour

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace qw {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
  std::string fontName;
  int pixelSize = 12;
  int boxWidth = 0;   // pixels; 0: no wrapping, as wide as the text
  int boxHeight = 0;  // pixels; 0: as tall as the text
  TextHAlignment horizontal = TextHAlignment::Left;
  TextVAlignment vertical = TextVAlignment::Top;
};

struct TextRun {
  std::string text;  // in logical (reading) order
  bool rightToLeft;
};

struct TextSize {
  int width = 0;   // pixels
  int height = 0;  // pixels
};

class TextRenderer {
 public:
  /// The direction runs of one line of text, left to right as drawn.
  [[nodiscard]] static std::vector<TextRun> visualRuns(const std::string& utf8);
  /// White text whose alpha is the glyph coverage; empty for empty text or
  /// when no font at all can be opened.
  [[nodiscard]] static Image render(const std::string& utf8, const TextStyle& style);
  /// The size of the picture `render` gives, laid out the same way but with
  /// no pixels drawn (a tenth of the cost or less for a long text); zero
  /// where `render` gives an empty picture.
  [[nodiscard]] static TextSize measure(const std::string& utf8, const TextStyle& style);
  /// The font file that `fontName` resolves to (the fallback when missing).
  [[nodiscard]] static std::string resolveFont(const std::string& fontName);
  [[nodiscard]] static std::string fallbackFontPath();
  /// Closes every open font (shutdown, tests).
  static void purgeFonts();
  /// Counts the purges, so that what was drawn with the old fonts can be dropped.
  [[nodiscard]] static uint64_t fontGeneration();
};

}  // namespace qw
