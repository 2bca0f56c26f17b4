#pragma once
// Texts the game fills in at run time (statements, explanations, captions)
// must stay inside their box in all three languages. A label keeps the size
// its screen asks for when the text fits; otherwise it shrinks down to a
// floor, and only then wraps within the box.

#include <string>

namespace qw {
class Label;
namespace ui {
class Button;
}
}  // namespace qw

namespace quizway {

struct TextExtent {
  float width = 0.0f;   // points
  float height = 0.0f;  // points
};

/// What `text` covers in `fontName` at `fontSize` points, wrapped at
/// `wrapWidth` points (0: one line per explicit break).
[[nodiscard]] TextExtent measureText(const std::string& text, const std::string& fontName, float fontSize,
                                     float wrapWidth = 0.0f);

/// Whether `text` at `fontSize` fits a box of `boxWidth` × `boxHeight`
/// (height 0: any height), wrapping at the box width when `wrap` is set.
[[nodiscard]] bool textFits(const std::string& text, const std::string& fontName, float fontSize,
                            float boxWidth, float boxHeight, bool wrap);

/// The largest size from `fontSize` down to `floorSize` (in steps of half a
/// point) at which the text fits; `floorSize` when none does.
[[nodiscard]] float fittingFontSize(const std::string& text, const std::string& fontName, float fontSize,
                                    float floorSize, float boxWidth, float boxHeight, bool wrap);

/// Sets the label's font size to the fitting size for its current text. A
/// label without a text box is fitted on one line to `boxWidth` first; when
/// even the floor size is too wide it gets a text box of `boxWidth` and wraps
/// at the floor size.
void fitLabel(qw::Label* label, float fontSize, float floorSize, float boxWidth, float boxHeight);

/// Gives `button` the title `text` in `fontName` at the largest size from
/// `fontSize` down to `floorSize` at which it fits `boxWidth` × `boxHeight`
/// (height 0: any height) on one line; a title too wide even at the floor
/// wraps at `boxWidth`. The size is chosen before the text is set, so the
/// title is measured at the size it keeps.
void fitTitle(qw::ui::Button* button, const std::string& text, const std::string& fontName, float fontSize,
              float floorSize, float boxWidth, float boxHeight = 0.0f);

}  // namespace quizway
