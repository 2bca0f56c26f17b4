#pragma once
// A text label from a font file (a "system font" label).
//
// The text is rasterised once per change at the frame's pixel scale and kept
// as a texture; colour and opacity tint it when drawn, so tinting and fading
// cost nothing extra. The content size is the text's extent in points, or the
// text box when one is set (its width wraps the text; a height of 0 grows
// with the text).

#include <string>

#include "engine/Node.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"

namespace qw {

class Label : public Node {
 public:
  static Label* create();
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = {},
                                     TextHAlignment hAlignment = TextHAlignment::Left,
                                     TextVAlignment vAlignment = TextVAlignment::Top);
  /// The same as createWithSystemFont: every font here is a file.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                              TextVAlignment vAlignment = TextVAlignment::Top);

  /// Pixels per point that labels draw at now (the frame's scale); text
  /// measured at any other scale would not match what a label draws.
  [[nodiscard]] static float pixelScale();

  bool init() override;
  bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
            TextHAlignment hAlignment, TextVAlignment vAlignment);

  void setString(const std::string& text);
  [[nodiscard]] const std::string& getString() const { return text_; }
  void setSystemFontName(const std::string& fontName);
  [[nodiscard]] const std::string& getSystemFontName() const { return fontName_; }
  void setSystemFontSize(float size);
  [[nodiscard]] float getSystemFontSize() const { return fontSize_; }
  /// Points; a width of 0 means no wrapping, a height of 0 as tall as the text.
  void setDimensions(float width, float height);
  [[nodiscard]] const Size& getDimensions() const { return dimensions_; }
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  void setHorizontalAlignment(TextHAlignment alignment);
  void setVerticalAlignment(TextVAlignment alignment);
  void setAlignment(TextHAlignment h, TextVAlignment v) {
    setHorizontalAlignment(h);
    setVerticalAlignment(v);
  }
  [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  [[nodiscard]] TextVAlignment getVerticalAlignment() const { return vAlignment_; }
  /// The fill colour, multiplied with the node's colour and opacity.
  void setTextColor(const Color4B& color) { textColor_ = color; }
  [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }

  /// The raster of the current text (null for empty text), drawn here when
  /// the text or its style changed since the last one.
  [[nodiscard]] Texture* getTexture();
  /// Whether the next getTexture draws the raster.
  [[nodiscard]] bool isRasterPending() const { return dirty_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  Label() = default;

 private:
  void refresh();
  [[nodiscard]] TextStyle styleAt(float scale) const;

  std::string text_;
  std::string fontName_;
  float fontSize_ = 12.0f;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::Left;
  TextVAlignment vAlignment_ = TextVAlignment::Top;
  Color4B textColor_{255, 255, 255, 255};
  RefPtr<Texture> texture_;
  float renderedScale_ = 0.0f;
  bool dirty_ = true;
};

}  // namespace qw
