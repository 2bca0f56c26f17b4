#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/LabelRasterCache.h"
#include "engine/Renderer.h"
#include "engine/SetIfChanged.h"

namespace qw {

namespace {
int toPixels(float points, float scale) { return static_cast<int>(std::lround(points * scale)); }
}  // namespace

Label* Label::create() { return createAutoreleased<Label>(); }

float Label::pixelScale() { return std::max(0.01f, Director::getInstance().getFrameScale()); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (!init()) return false;
  text_ = text;
  fontName_ = fontName;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  refresh();
  return true;
}

void Label::setString(const std::string& text) {
  if (setIfChanged(text_, text)) refresh();
}

void Label::setSystemFontName(const std::string& fontName) {
  if (setIfChanged(fontName_, fontName)) refresh();
}

void Label::setSystemFontSize(float size) {
  if (setIfChanged(fontSize_, size)) refresh();
}

void Label::setDimensions(float width, float height) {
  Size dimensions{std::max(0.0f, width), std::max(0.0f, height)};
  if (setIfChanged(dimensions_, dimensions)) refresh();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  if (setIfChanged(hAlignment_, alignment)) refresh();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  if (setIfChanged(vAlignment_, alignment)) refresh();
}

Texture* Label::getTexture() {
  if (dirty_ || renderedScale_ != pixelScale()) refresh();
  return texture_.get();
}

// The content size is asked for right after a change (layout code reads it),
// so the raster is rebuilt at once; a 40-letter label costs about 0.02 ms.
void Label::refresh() {
  float scale = pixelScale();
  TextStyle style;
  style.fontName = fontName_;
  style.pixelSize = toPixels(fontSize_, scale);
  style.boxWidth = toPixels(dimensions_.width, scale);
  style.boxHeight = toPixels(dimensions_.height, scale);
  style.horizontal = hAlignment_;
  style.vertical = vAlignment_;
  texture_ = LabelRasterCache::getInstance().rasterFor(text_, style);
  renderedScale_ = scale;
  dirty_ = false;

  Size size = dimensions_;
  if (texture_) {
    if (size.width <= 0.0f) size.width = static_cast<float>(texture_->getPixelsWide()) / scale;
    if (size.height <= 0.0f) size.height = static_cast<float>(texture_->getPixelsHigh()) / scale;
  } else if (size.height <= 0.0f) {
    size.height = 0.0f;
  }
  setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  Texture* texture = getTexture();
  if (!texture) return;
  const Color3B& c = getDisplayedColor();
  float scale = renderedScale_;
  DrawCommand quad;
  quad.texture = texture;
  quad.transform = nodeToWorld;
  quad.quad = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()) / scale,
               static_cast<float>(texture->getPixelsHigh()) / scale};
  quad.textureRect = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh())};
  quad.color = {static_cast<uint8_t>(c.r * textColor_.r / 255),
                static_cast<uint8_t>(c.g * textColor_.g / 255),
                static_cast<uint8_t>(c.b * textColor_.b / 255),
                static_cast<uint8_t>(getDisplayedOpacity() * textColor_.a / 255)};
  renderer.drawQuad(quad);
}

}  // namespace qw
