#include "engine/TransitionFade.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace qw {

namespace {
constexpr double kTimeTolerance = 1e-6;  // s; summed frame steps must not miss the midpoint by a rounding
}

TransitionFade* TransitionFade::create(float duration, SceneFactory factory, const Color3B& color) {
  return createAutoreleased<TransitionFade>(duration, std::move(factory), color);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  if (!scene) return nullptr;
  return create(duration, SceneFactory([held = RefPtr<Scene>(scene)] { return held.get(); }), color);
}

bool TransitionFade::init(float duration, SceneFactory factory, const Color3B& color) {
  if (!factory || !Scene::init()) return false;
  factory_ = std::move(factory);
  duration_ = std::max(0.0f, duration);
  color_ = color;
  return true;
}

bool TransitionFade::isCovered() const { return elapsed_ + kTimeTolerance >= duration_ / 2.0; }

void TransitionFade::onEnter() {
  Scene::onEnter();
  eventDispatcher_->setEnabled(false);
  scheduleUpdate();
  if (isCovered()) makeInScene();
}

void TransitionFade::update(float dt) {
  elapsed_ += dt;
  if (factory_ && isCovered()) {
    // The build's frame shows the full cover, whatever step reached the
    // midpoint (a real-time frame may pass it): nothing of either scene is
    // drawn in it. At most one step longer than asked for.
    elapsed_ = std::max(elapsed_, duration_ / 2.0);
    elapsed_ = std::min(elapsed_, duration_ / 2.0 + kTimeTolerance);
    makeInScene();
  }
  if (!finished_ && elapsed_ + kTimeTolerance >= duration_) finish();
}

void TransitionFade::makeInScene() {
  if (!factory_) return;
  const SceneFactory factory = std::move(factory_);
  factory_ = nullptr;  // asked once, and what it captured is let go
  RefPtr<Scene> made(factory());
  if (!made) {
    failed_ = true;
    log("TransitionFade: no scene to change to; the one on screen stays");
    return;
  }
  inScene_ = made;
  if (outScene_) outScene_->onExitTransitionDidStart();
  inScene_->onEnter();
  if (onInSceneEntered_) onInSceneEntered_(inScene_.get());
}

void TransitionFade::finish() {
  finished_ = true;
  unscheduleUpdate();
  Director::getInstance().replaceScene(inScene_ ? inScene_.get() : outScene_.get());
}

void TransitionFade::onExit() {
  Scene::onExit();
  eventDispatcher_->setEnabled(true);
  if (!inScene_) {
    // Failed, or stopped before the midpoint (a reset): the old scene was
    // never told it is leaving. Handed back, it runs on; else it goes now.
    const bool handedBack = outScene_ && Director::getInstance().getRunningScene() == outScene_.get();
    if (outScene_ && !handedBack && outScene_->isRunning()) {
      outScene_->onExitTransitionDidStart();
      outScene_->onExit();
      outScene_->cleanup();
    }
    outScene_.reset();
    return;
  }
  if (outScene_) {
    outScene_->onExit();
    outScene_->cleanup();
    Director::getInstance().retireScene(outScene_.get());
    outScene_.reset();
  }
  inScene_->onEnterTransitionDidFinish();
}

void TransitionFade::cleanup() {
  Scene::cleanup();
  // The in-scene lives on as the running scene: nothing of it is stopped here.
}

uint8_t TransitionFade::getCoverOpacity() const {
  if (duration_ <= 0.0f) return 255;
  double half = duration_ / 2.0;
  double t = elapsed_ < half ? elapsed_ / half : 1.0 - (elapsed_ - half) / half;
  return static_cast<uint8_t>(std::clamp(t, 0.0, 1.0) * 255.0 + 0.5);
}

Scene* TransitionFade::getVisibleScene() const { return inScene_ ? inScene_.get() : outScene_.get(); }

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // Under a full cover (the middle frame) nothing of the scene shows: drawing
  // it would cost a whole frame's copies for a frame of one colour.
  const uint8_t cover = getCoverOpacity();
  Scene* shown = getVisibleScene();
  if (shown && cover < 255) shown->visit(renderer, parentToWorld);
  renderer.drawColorRect(parentToWorld, getContentSize(), Color4B{color_.r, color_.g, color_.b, cover});
}

}  // namespace qw
