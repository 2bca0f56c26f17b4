/*
 * Stops a screen by walking its node tree, pausing each running node it reaches and noting it in
 * paused_, then lays a full-size layer on top. The layer's presence under its fixed name is the
 * paused state itself; there is no separate flag, so a second pause or a second resume just
 * returns false. Resuming, by a caller or by a lifted finger, wakes the noted nodes before the
 * layer and its list go away.
 */
#include "panels/PauseOverlay.h"

#include "data/DataShared.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "panels/LabelFit.h"

namespace quizway {

namespace {
constexpr float kTitleFont = 48.0f;
constexpr float kTitleFloorFont = 24.0f;
constexpr float kHintFont = 20.0f;
constexpr float kHintFloorFont = 12.0f;
constexpr float kSideMargin = 24.0f;  // points kept free on either side of the texts
const qw::Color3B kTextColour{255, 255, 255};

// Both find and pause go through here: the overlay has to be looked up under the same parent it
// was added to, or a paused screen would count as running.
qw::Node* layerOf(LHScene* screen) {
  qw::Node* ui = screen->getUINode();
  return ui ? ui : screen;
}
}  // namespace

PauseOverlay* PauseOverlay::find(LHScene* screen) {
  if (!screen) return nullptr;
  return dynamic_cast<PauseOverlay*>(layerOf(screen)->getChildByName(kName));
}

bool PauseOverlay::isPaused(LHScene* screen) { return find(screen) != nullptr; }

bool PauseOverlay::pause(LHScene* screen, qw::Node* keepAwake) {
  if (!screen || isPaused(screen)) return false;
  auto* overlay = new PauseOverlay();
  if (!overlay->build(screen)) {
    overlay->release();
    return false;
  }
  overlay->autorelease();
  // Before the overlay joins the tree, so its own listener stays awake.
  overlay->pauseTree(screen, keepAwake);
  layerOf(screen)->addChild(overlay, kZOrder);
  qw::AudioEngine::getInstance().pauseAllEffects();
  return true;
}

bool PauseOverlay::resume(LHScene* screen) {
  PauseOverlay* overlay = find(screen);
  if (!overlay) return false;
  // The overlay's own touch listener calls this, so the extra reference keeps the object alive
  // while removal drops the one held by the tree.
  qw::RefPtr<PauseOverlay> keep(overlay);
  overlay->resumeAll();
  overlay->removeFromParent();
  qw::AudioEngine::getInstance().resumeAllEffects();
  return true;
}

bool PauseOverlay::build(LHScene* screen) {
  const qw::Size visible = qw::Director::getInstance().getVisibleSize();
  if (!init(qw::Color4B{0, 0, 0, kOpacity}, visible.width, visible.height)) return false;
  setName(kName);
  screen_ = screen;

  DataShared& data = DataShared::getInstance();
  // A screen 480 points wide leaves 480 - 2 * 24 = 432 for a line.
  const float width = visible.width - 2.0f * kSideMargin;
  // A centred line at a share of the screen's height, shrunk to fit the width.
  const auto addLine = [&](const char* textKey, const char* name, float font, float floorFont,
                           float heightShare) {
    qw::Label* line = qw::Label::createWithSystemFont(data.getTextName(textKey), data.fontName, font);
    line->setName(name);
    line->setColor(kTextColour);
    line->setPosition({visible.width / 2.0f, visible.height * heightShare});
    addChild(line);
    fitLabel(line, font, floorFont, width, 0.0f);
    return line;
  };
  title_ = addLine("Paused", kTitleName, kTitleFont, kTitleFloorFont, 0.55f);
  hint_ = addLine("PausedHint", kHintName, kHintFont, kHintFloorFont, 0.45f);

  // Every touch is the overlay's; lifting the finger goes on with the play.
  qw::EventListenerTouchOneByOne* touches = qw::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](qw::Touch*) { return true; };
  touches->onTouchEnded = [this](qw::Touch*) {
    if (LHScene* paused = screen_.get()) resume(paused);
  };
  qw::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

// A match ends the walk for that whole subtree; a null keepAwake matches nothing. The recursion
// also goes below nodes it did not pause itself, since their children may still be running.
void PauseOverlay::pauseTree(qw::Node* node, const qw::Node* keepAwake) {
  if (node == keepAwake) return;
  // A node paused by someone else before stays theirs to resume.
  if (node->isRunning() && !node->isPaused()) {
    node->pause();
    paused_.emplace_back(node);
  }
  for (qw::Node* child : node->getChildren()) pauseTree(child, keepAwake);
}

void PauseOverlay::resumeAll() {
  // The references are weak: a node destroyed during the pause answers null and is skipped.
  for (const qw::WeakPtr<qw::Node>& weak : paused_) {
    if (qw::Node* node = weak.get()) node->resume();
  }
  paused_.clear();
}

}  // namespace quizway
