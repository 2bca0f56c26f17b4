/*
 * Draws a push button as three stacked sprites, for the normal, pressed and disabled looks, with a
 * title label that is made when first needed. The load methods fill the sprites and keep a flag
 * for each image telling whether that worked; the press-state handlers read the flags for the
 * pressed and disabled images to choose which sprite to show and at what scale. init() makes the
 * sprites, so it has to run before an image is loaded or a press state is shown.
 */
#include "engine/ui/Button.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace qw::ui {

namespace {
constexpr int kImageZ = -2;
constexpr int kTitleZ = -1;  // below children the game adds (badges, stars)
constexpr float kDefaultTitleSize = 14.0f;
}  // namespace

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
  if (!Widget::init()) return false;
  normal_ = Sprite::create();
  pressed_ = Sprite::create();
  disabled_ = Sprite::create();
  addChild(normal_, kImageZ);
  addChild(pressed_, kImageZ);
  addChild(disabled_, kImageZ);
  pressed_->setVisible(false);
  disabled_->setVisible(false);
  setTouchEnabled(true);
  return true;
}

// The plain init() goes first because load() writes into the sprites it makes. An image that can't
// be loaded doesn't fail the button: the result is still true, and only that image's flag stays
// false.
bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
  if (!init()) return false;
  loadTextures(normal, pressed, disabled, type);
  return true;
}

// On false the sprite is left untouched, so it keeps an earlier image while the caller's loaded
// flag drops to false. An empty name means no such image and is not logged.
bool Button::load(Sprite* sprite, const std::string& name, TextureResType type) {
  if (name.empty()) return false;
  if (type == TextureResType::Plist) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
      log("Button: no sprite frame named %s", name.c_str());
      return false;
    }
    sprite->setSpriteFrame(frame);
    return true;
  }
  Texture* texture = TextureCache::getInstance().addImage(name);
  if (!texture) return false;
  sprite->setTexture(texture);
  return true;
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  normalLoaded_ = load(normal_, name, type);
  if (normalLoaded_) setContentSize(normal_->getContentSize());
  layoutChildren();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  pressedLoaded_ = load(pressed_, name, type);
  layoutChildren();
  // A button held down during the load may be showing the enlarged normal image, so the pressed
  // look is chosen again with the new flag.
  if (isHighlighted()) onPressStateChangedToPressed();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  disabledLoaded_ = load(disabled_, name, type);
  layoutChildren();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

Label* Button::getTitleLabel() {
  // The title setters come through here, so even setting an empty text makes the label; the
  // getters don't, and answer defaults while there is none. title_ is set before layoutChildren(),
  // which skips a null title.
  if (!title_) {
    title_ = Label::createWithSystemFont("", "", kDefaultTitleSize);
    addChild(title_, kTitleZ);
    layoutChildren();
  }
  return title_;
}

void Button::setTitleText(const std::string& text) { getTitleLabel()->setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& fontName) { getTitleLabel()->setSystemFontName(fontName); }
std::string Button::getTitleFontName() const { return title_ ? title_->getSystemFontName() : std::string(); }
void Button::setTitleFontSize(float size) { getTitleLabel()->setSystemFontSize(size); }
float Button::getTitleFontSize() const { return title_ ? title_->getSystemFontSize() : kDefaultTitleSize; }
void Button::setTitleColor(const Color3B& color) { getTitleLabel()->setColor(color); }
Color3B Button::getTitleColor() const { return title_ ? title_->getColor() : Color3B::WHITE; }

void Button::setTitlePositionDivisors(float a, float b) {
  if (a == 0.0f || b == 0.0f) return;  // a title at infinity helps nobody
  titleDivisors_ = {a, b};
  layoutChildren();
}

void Button::onContentSizeChanged() { layoutChildren(); }

void Button::layoutChildren() {
  const Size& size = getContentSize();
  Vec2 centre{size.width / 2.0f, size.height / 2.0f};
  // The null tests let a size change arrive before init() has made the sprites.
  if (normal_) normal_->setPosition(centre);
  if (pressed_) pressed_->setPosition(centre);
  if (disabled_) disabled_->setPosition(centre);
  if (title_) title_->setPosition({size.width / titleDivisors_.x, size.height / titleDivisors_.y});
}

void Button::showOnly(Sprite* shown) {
  normal_->setVisible(shown == normal_);
  pressed_->setVisible(shown == pressed_);
  disabled_->setVisible(shown == disabled_);
}

void Button::onPressStateChangedToNormal() {
  showOnly(normal_);
  normal_->setScale(1.0f);
  pressed_->setScale(1.0f);
  if (title_) title_->setScale(1.0f);
}

void Button::onPressStateChangedToPressed() {
  if (pressedLoaded_) {
    showOnly(pressed_);
    // With a pressed image, a zoom scale of 0.1 gives 1.1 if pressedActionEnabled_ is set and 1.0
    // if not. The branch without one zooms either way, since growing is its only sign of a press.
    float zoom = pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f;
    pressed_->setScale(zoom);
    if (title_) title_->setScale(zoom);
  } else {
    showOnly(normal_);
    normal_->setScale(1.0f + zoomScale_);
    if (title_) title_->setScale(1.0f + zoomScale_);
  }
}

void Button::onPressStateChangedToDisabled() {
  // The pressed sprite keeps its scale here: it is hidden, and the next press sets the scale again
  // before it matters.
  showOnly(disabledLoaded_ ? disabled_ : normal_);
  normal_->setScale(1.0f);
  if (title_) title_->setScale(1.0f);
}

}  // namespace qw::ui
