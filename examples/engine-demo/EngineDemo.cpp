/*
 * Builds a self-contained scene: pictures are computed pixel by pixel, stored as named sprite
 * frames, then looked up by those names when sprites, buttons and the slider are made. The frames
 * must therefore be registered before the first node that uses one. The helpers stay private to
 * the file, and only the scene builder is visible outside. Motion comes from repeating actions and
 * one scheduled callback; the button and slider report back through listeners that rewrite a
 * label's text.
 */
#include "EngineDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MotionStreak.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace demo {

namespace {

using qw::Color3B;
using qw::Color4B;
using qw::Vec2;

// The fallback font, named as nothing, keeps the demo's look independent of
// the game's fonts.
const std::string kFont;

// Blends linearly from a at t = 0 to b at t = 1 and rounds: mix(255, 220, 0.5) is 237.5, which
// becomes 238. Callers keep t within 0 to 1; beyond that the result could leave the byte range and
// the cast would spoil it.
uint8_t mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

// A rounded rectangle with a vertical gradient and a darker rim.
qw::Image roundedRect(int w, int h, int radius, Color4B top, Color4B bottom) {
  qw::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    // The last row reaches exactly t = 1; max keeps a picture one row high from dividing by zero.
    float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
    Color4B c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255};
    for (int x = 0; x < w; ++x) {
      // dx and dy measure how far the pixel lies outside the inner rectangle that joins the corner
      // centres, and are 0 within it. With w = 180 and radius 18, x = 0 and x = 179 both give 18,
      // so a corner pixel has d of about 25.5 and is skipped, which rounds the corner.
      float dx = std::max({0.0f, static_cast<float>(radius - x), static_cast<float>(x - (w - 1 - radius))});
      float dy = std::max({0.0f, static_cast<float>(radius - y), static_cast<float>(y - (h - 1 - radius))});
      float d = std::hypot(dx, dy);
      if (d > static_cast<float>(radius)) continue;
      // Falls from 1 to 0 over the outermost pixel and becomes the alpha below, so the curve has a
      // soft edge instead of steps.
      float edge = std::clamp(static_cast<float>(radius) - d, 0.0f, 1.0f);
      bool rim = d > static_cast<float>(radius) - 3.0f || x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      Color4B p = rim ? Color4B{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                static_cast<uint8_t>(c.b / 2), 255}
                      : c;
      p.a = static_cast<uint8_t>(std::lround(255.0f * edge));
      image.setPixel(x, y, p);
    }
  }
  return image;
}

qw::Image disc(int size, Color4B inner, Color4B outer) {
  qw::Image image(size, size);
  float r = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Adding 0.5 measures from the pixel's middle, which keeps the disc symmetric when size is
      // even.
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      if (d > r) continue;
      float t = d / r;
      // Pixels with d > r were skipped, so t stays within 0 to 1 as mix needs. Alpha drops to 0
      // over the last pixel of the radius, and the notch below reuses it to keep the rim smooth.
      Color4B c{mix(inner.r, outer.r, t), mix(inner.g, outer.g, t), mix(inner.b, outer.b, t),
                static_cast<uint8_t>(std::lround(255.0f * std::clamp(r - d, 0.0f, 1.0f)))};
      // A notch at the top shows which way the disc is turned.
      if (y < size / 4 && std::abs(x - size / 2) < size / 12) c = {255, 255, 255, c.a};
      image.setPixel(x, y, c);
    }
  }
  return image;
}

void addFrame(const std::string& name, const qw::Image& image) {
  qw::SpriteFrameCache& cache = qw::SpriteFrameCache::getInstance();
  // A name already registered keeps its first picture, so building the scene again reuses the
  // frames. A changed picture under an old name is ignored while that frame is cached.
  if (cache.getSpriteFrameByName(name)) return;
  qw::Texture* texture = qw::Texture::createWithImage(image, name);
  qw::Rect rect{0, 0, static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight())};
  cache.addSpriteFrame(qw::SpriteFrame::create(texture, rect), name);
}

// These names are the ones the scene asks for below, so rename them in both places. The pictures
// are computed on each call, before addFrame checks the cache.
void makeFrames() {
  addFrame("demo-button", roundedRect(180, 64, 18, {255, 170, 60, 255}, {220, 100, 30, 255}));
  addFrame("demo-button-pressed", roundedRect(180, 64, 18, {200, 120, 40, 255}, {160, 70, 20, 255}));
  addFrame("demo-row", roundedRect(260, 44, 10, {90, 160, 220, 255}, {50, 110, 180, 255}));
  addFrame("demo-track", roundedRect(260, 16, 7, {70, 70, 90, 255}, {50, 50, 70, 255}));
  addFrame("demo-progress", roundedRect(260, 16, 7, {120, 230, 140, 255}, {60, 180, 90, 255}));
  addFrame("demo-thumb", disc(34, {255, 255, 255, 255}, {190, 190, 200, 255}));
  addFrame("demo-disc", disc(70, {255, 230, 120, 255}, {230, 120, 40, 255}));
  addFrame("demo-tile", roundedRect(64, 64, 14, {180, 110, 230, 255}, {110, 60, 170, 255}));
}

qw::Label* label(const std::string& text, float size, Vec2 position, Color3B color, qw::Node* parent) {
  qw::Label* l = qw::Label::createWithSystemFont(text, kFont, size);
  l->setPosition(position);
  l->setColor(color);
  // Order 5 puts text above the sprites and the streak, which is added at 1.
  parent->addChild(l, 5);
  return l;
}

}  // namespace

// The listeners and the ring's callback hold plain pointers to nodes, which works because those
// nodes belong to the same scene as the nodes that call them.
qw::Scene* createEngineDemoScene() {
  // The demo's pictures are drawn one pixel per point; a level loaded before
  // may have left another content scale behind.
  qw::Director::getInstance().setContentScaleFactor(1.0f);
  qw::Director::getInstance().setDesignResolutionSize(kDemoWidth, kDemoHeight);
  makeFrames();
  qw::Scene* scene = qw::Scene::create();
  scene->addChild(qw::LayerColor::create({24, 32, 56, 255}, kDemoWidth, kDemoHeight), -10);
  qw::LayerColor* header = qw::LayerColor::create({40, 120, 170, 255}, kDemoWidth, 110);
  // y grows upwards, so the header covers 690 to 800 and the title at 745 sits in its middle.
  header->setPosition({0, kDemoHeight - 110});
  scene->addChild(header, -9);

  // One label per language: English, Turkish, and Arabic with digits in it.
  label("Quizway", 44, {kDemoWidth / 2, 745}, {255, 255, 255}, scene);
  // The text is UTF-8 written as byte escapes. A \x escape swallows all hex digits that follow it,
  // so one followed by a digit or a letter from a to f would need the literal split there.
  label("Do\xC4\x9Fru mu, yanl\xC4\xB1\xC5\x9F m\xC4\xB1?", 28, {kDemoWidth / 2, 655}, {255, 220, 120},
        scene);
  label("\xD8\xB3\xD8\xA4\xD8\xA7\xD9\x84 12 \xD9\x85\xD9\x86 85", 28, {kDemoWidth / 2, 610}, {140, 220, 255},
        scene);

  // Sprites: turning, skewing back and forth, fading in and out.
  qw::Sprite* turning = qw::Sprite::createWithSpriteFrameName("demo-disc");
  turning->setPosition({80, 520});
  turning->runAction(qw::RepeatForever::create(qw::RotateBy::create(4.0f, 360.0f)));
  scene->addChild(turning);
  qw::Sprite* skewed = qw::Sprite::createWithSpriteFrameName("demo-tile");
  skewed->setPosition({190, 520});
  // Starts at the values the second SkewTo ends on, so the loop closes without a jump.
  skewed->setSkewX(15.0f);
  skewed->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::SkewTo::create(1.0f, -15.0f, 5.0f), qw::SkewTo::create(1.0f, 15.0f, 0.0f)})));
  scene->addChild(skewed);
  qw::Sprite* fading = qw::Sprite::createWithSpriteFrameName("demo-tile");
  fading->setPosition({290, 520});
  fading->setRotation(45.0f);
  fading->setScale(0.8f);
  fading->setColor({255, 200, 200});
  fading->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::FadeTo::create(1.0f, 60), qw::FadeTo::create(1.0f, 255)})));
  scene->addChild(fading);

  // A radial ring filling up over five seconds, round and round.
  qw::ProgressTimer* ring = qw::ProgressTimer::create(qw::Sprite::createWithSpriteFrameName("demo-disc"));
  ring->setPosition({390, 520});
  ring->setPercentage(30.0f);
  scene->addChild(ring);
  // With an interval of 0 this runs each frame. 20 percent per second fills the ring in five
  // seconds, and fmod carries the excess over: 99.8 plus 0.5 becomes 0.3.
  ring->schedule(
      [ring](float dt) { ring->setPercentage(std::fmod(ring->getPercentage() + dt * 20.0f, 100.0f)); }, 0.0f,
      "demo.ring");

  // A button that counts taps.
  qw::Label* taps = label("Taps: 0", 22, {kDemoWidth / 2, 385}, {220, 220, 230}, scene);
  auto* button =
      qw::ui::Button::create("demo-button", "demo-button-pressed", "", qw::ui::Button::TextureResType::Plist);
  button->setPosition({kDemoWidth / 2, 430});
  button->setTitleText("Play");
  button->setTitleFontSize(30);
  button->setTitleColor({60, 30, 10});
  // Shared ownership lets the count outlive this function and stay one number even if the listener
  // is copied.
  auto count = std::make_shared<int>(0);
  button->addClickEventListener(
      [taps, count](qw::Ref*) { taps->setString("Taps: " + std::to_string(++*count)); });
  scene->addChild(button);

  // A slider with its value beside it.
  qw::Sprite* thumb = qw::Sprite::createWithSpriteFrameName("demo-thumb");
  thumb->setScale(1.2f);
  auto* slider = qw::ui::Slider::create(qw::Sprite::createWithSpriteFrameName("demo-track"),
                                        qw::Sprite::createWithSpriteFrameName("demo-progress"), thumb);
  slider->setPosition({kDemoWidth / 2 - 30, 330});
  // Set before the listener is attached, so the label's starting text has to repeat the same 50.
  slider->setValue(50);
  qw::Label* volume = label("50", 22, {395, 330}, {220, 220, 230}, scene);
  slider->addValueChangedListener([volume](qw::ui::Slider* s) {
    volume->setString(std::to_string(static_cast<int>(std::lround(s->getValue()))));
  });
  scene->addChild(slider);

  // A scroll view of level buttons; drags that start on a button scroll it.
  auto* list = qw::ui::ScrollView::create();
  list->setContentSize({280, 250});
  // With the anchor at the lower left corner the view spans 85 to 365 by 30 to 280; the frame
  // drawn further down lies 2 points outside that.
  list->setAnchorPoint({0, 0});
  list->setPosition({85, 30});
  list->setBounceEnabled(true);
  constexpr int kRows = 12;
  list->setInnerContainerSize({280, 52.0f * kRows});
  for (int i = 0; i < kRows; ++i) {
    auto* row = qw::ui::Button::create("demo-row", "", "", qw::ui::Button::TextureResType::Plist);
    // Rows are 52 points apart, counted from the top because y grows upwards: Level 1 is centred
    // at 598 of 624 and Level 12 at 26.
    row->setPosition({140, 52.0f * static_cast<float>(kRows - i) - 26.0f});
    row->setTitleText("Level " + std::to_string(i + 1));
    row->setTitleFontSize(22);
    list->addChild(row);
  }
  // Comes after the inner size is set, since where the top lies depends on it.
  list->jumpToTop();
  scene->addChild(list);
  qw::DrawNode* frame = qw::DrawNode::create();
  frame->drawRect({83, 28}, {367, 282}, {0.6f, 0.7f, 0.9f, 1.0f});
  scene->addChild(frame);

  // A streak behind a point that travels round a square above the list.
  qw::MotionStreak* streak =
      qw::MotionStreak::create(0.8f, 3.0f, 10.0f, {255, 120, 160}, static_cast<qw::Texture*>(nullptr));
  // Also the last MoveTo's target, so each three-second lap joins the next.
  streak->setPosition({40, 300});
  streak->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::MoveTo::create(0.75f, {410, 300}), qw::MoveTo::create(0.75f, {410, 460}),
                            qw::MoveTo::create(0.75f, {40, 460}), qw::MoveTo::create(0.75f, {40, 300})})));
  scene->addChild(streak, 1);
  return scene;
}

}  // namespace demo
