/*
 * Implements a container widget that can paint a solid rectangle over its own size, tinted and
 * faded by the colour and opacity the node is displayed with.
 */
#include "engine/ui/Layout.h"

#include "engine/Renderer.h"

namespace qw::ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
  if (!Widget::init()) return false;
  // Layouts sit with their bottom-left corner at their position.
  setAnchorPoint({0.0f, 0.0f});
  return true;
}

// Each product is divided by 255, rounding down: a background opacity of 128 displayed at 128
// gives 16384 / 255, so 64.
void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (backgroundType_ != BackGroundColorType::Solid) return;
  const Color3B& tint = getDisplayedColor();
  Color4B color{static_cast<uint8_t>(backgroundColor_.r * tint.r / 255),
                static_cast<uint8_t>(backgroundColor_.g * tint.g / 255),
                static_cast<uint8_t>(backgroundColor_.b * tint.b / 255),
                static_cast<uint8_t>(backgroundOpacity_ * getDisplayedOpacity() / 255)};
  renderer.drawColorRect(nodeToWorld, getContentSize(), color);
}

}  // namespace qw::ui
