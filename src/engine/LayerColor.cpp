/*
 * Draws a rectangle of one colour by storing the colour's alpha as the node's opacity, so that
 * fading and the parent's cascades reach it like any other node.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace qw {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  Size size = Director::getInstance().getWinSize();
  return createAutoreleased<LayerColor>(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
  Size size = Director::getInstance().getWinSize();
  // Starts fully transparent, so nothing shows until an opacity is set.
  return init(Color4B{0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
  if (!Node::init()) return false;
  // The position then means the bottom-left corner, while scaling and rotation still turn about
  // the centre anchor set next.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize({width, height});
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const Color3B& c = getDisplayedColor();
  renderer.drawColorRect(nodeToWorld, getContentSize(), Color4B{c.r, c.g, c.b, getDisplayedOpacity()});
}

}  // namespace qw
