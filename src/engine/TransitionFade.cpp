#include "engine/TransitionFade.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"

namespace qw {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
  if (!scene || !Scene::init()) return false;
  inScene_ = scene;
  duration_ = std::max(0.0f, duration);
  color_ = color;
  return true;
}

void TransitionFade::onEnter() {
  Scene::onEnter();
  eventDispatcher_->setEnabled(false);
  if (outScene_) outScene_->onExitTransitionDidStart();
  inScene_->onEnter();
  scheduleUpdate();
}

void TransitionFade::update(float dt) {
  elapsed_ += dt;
  if (!finished_ && elapsed_ + 1e-6 >= duration_) finish();
}

void TransitionFade::finish() {
  finished_ = true;
  unscheduleUpdate();
  Director::getInstance().replaceScene(inScene_.get());
}

void TransitionFade::onExit() {
  Scene::onExit();
  eventDispatcher_->setEnabled(true);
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

Scene* TransitionFade::getVisibleScene() const {
  if (elapsed_ < duration_ / 2.0 && outScene_) return outScene_.get();
  return inScene_.get();
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // Under a full cover (the middle frame) nothing of the scene shows: drawing
  // it would cost a whole frame's copies for a frame of one colour.
  const uint8_t cover = getCoverOpacity();
  Scene* shown = getVisibleScene();
  if (shown && cover < 255) shown->visit(renderer, parentToWorld);
  renderer.drawColorRect(parentToWorld, getContentSize(), Color4B{color_.r, color_.g, color_.b, cover});
}

}  // namespace qw
