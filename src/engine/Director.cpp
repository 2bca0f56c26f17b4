#include "engine/Director.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TransitionFade.h"

namespace qw {

Director& Director::getInstance() {
  static Director director;
  return director;
}

Director::Director() { scheduler_.setActionManager(&actionManager_); }

void Director::runWithScene(Scene* scene) {
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  nextScene_ = scene;
  setNextScene();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  nextScene_ = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
  if (!scene) return;
  replaceScene(TransitionFade::create(duration, scene, color));
}

void Director::replaceSceneWithFade(std::function<Scene*()> factory, float duration, const Color3B& color) {
  if (!factory) return;
  replaceScene(TransitionFade::create(duration, std::move(factory), color));
}

void Director::setNextScene() {
  RefPtr<Scene> next = std::move(nextScene_);
  nextScene_.reset();
  if (!next || next == runningScene_) return;
  RefPtr<Scene> old = runningScene_;

  if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
    // The old scene keeps running under the cover until the transition ends.
    transition->setOutScene(old.get());
    runningScene_ = next;
    transition->onEnter();
    return;
  }

  auto* finishing = dynamic_cast<TransitionFade*>(old.get());
  runningScene_ = next;
  // A fade's end: it exits the out-scene and finishes the in-scene's entry,
  // or, when no in-scene could be made, hands the out-scene back untouched.
  if (finishing && (finishing->getInScene() == next.get() ||
                    (!finishing->getInScene() && finishing->getOutScene() == next.get()))) {
    finishing->onExit();
    finishing->cleanup();
    return;
  }
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::retireScene(Scene* scene) {
  if (scene) retiredScenes_.emplace_back(scene);
}

void Director::reset() {
  nextScene_.reset();
  retiredScenes_.clear();
  if (runningScene_) {
    RefPtr<Scene> old = std::move(runningScene_);
    runningScene_.reset();
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
  }
  input_.clear();
  inputObserver_ = nullptr;
  activeTouches_.clear();
  eventDispatcher_.setEnabled(true);
  paused_ = false;
  ending_ = false;
  AutoreleasePool::getInstance().clear();
}

void Director::mainLoop() {
  if (paused_) {
    // Keep draining: objects created by input handlers must not pile up.
    retiredScenes_.clear();
    AutoreleasePool::getInstance().clear();
    return;
  }
  double dt = animationInterval_;
  auto now = std::chrono::steady_clock::now();
  if (!fixedTimeStep_) {
    dt = hasLastFrame_ ? std::chrono::duration<double>(now - lastFrame_).count() : animationInterval_;
    // A long stall (debugger, window drag) must not fast-forward every clock.
    dt = std::clamp(dt, 0.0, 0.25);
  }
  lastFrame_ = now;
  hasLastFrame_ = true;

  deltaTime_ = dt;
  retiredScenes_.clear();
  dispatchQueuedInput();
  scheduler_.update(static_cast<float>(dt));
  totalTime_ += dt;
  ++totalFrames_;
  if (nextScene_) setNextScene();
  if (renderer_ && runningScene_) renderer_->renderFrame(*runningScene_, clearColor_);
  AutoreleasePool::getInstance().clear();
  lastFrameWork_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
}

void Director::stepFrames(int frames) {
  for (int i = 0; i < frames; ++i) mainLoop();
}

void Director::pause() {
  if (paused_) return;
  paused_ = true;
}

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  // The time spent in the background is not handed to the clocks.
  hasLastFrame_ = false;
}

void Director::setDesignResolutionSize(float width, float height) {
  if (width <= 0.0f || height <= 0.0f) {
    log("Director: design resolution %.1f x %.1f refused", static_cast<double>(width),
        static_cast<double>(height));
    return;
  }
  designSize_ = {width, height};
  updateViewport();
  // The running scene keeps its size: the next screen's level sets the view
  // while the one on screen is still shown (during the fade to it).
}

void Director::setFrameSize(float width, float height) {
  if (width <= 0.0f || height <= 0.0f) return;
  frameSize_ = {width, height};
  updateViewport();
}

void Director::updateViewport() {
  frameScale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  float w = designSize_.width * frameScale_;
  float h = designSize_.height * frameScale_;
  viewport_ = {(frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h};
}

Vec2 Director::convertFramePixelToDesign(Vec2 pixel) const {
  float x = (pixel.x - viewport_.origin.x) / frameScale_;
  float yFromTop = (pixel.y - viewport_.origin.y) / frameScale_;
  return {x, designSize_.height - yFromTop};
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
  QueuedInput in{};
  in.kind = QueuedInput::Kind::Touch;
  in.phase = phase;
  in.id = id;
  in.location = location;
  input_.push_back(in);
}

void Director::queueKey(KeyCode key, bool pressed) {
  QueuedInput in{};
  in.kind = QueuedInput::Kind::Key;
  in.key = key;
  in.pressed = pressed;
  input_.push_back(in);
}

void Director::queueMouseScroll(float scrollX, float scrollY, Vec2 location) {
  QueuedInput in{};
  in.kind = QueuedInput::Kind::Scroll;
  in.scrollX = scrollX;
  in.scrollY = scrollY;
  in.location = location;
  input_.push_back(in);
}

void Director::queueFocus(bool focused) {
  QueuedInput in{};
  in.kind = QueuedInput::Kind::Focus;
  in.pressed = focused;
  input_.push_back(in);
}

void Director::dispatchQueuedInput() {
  std::vector<QueuedInput> queued;
  queued.swap(input_);
  if (inputObserver_) {
    for (const QueuedInput& in : queued) inputObserver_(in);
  }
  for (std::size_t i = 0; i < queued.size();) {
    const QueuedInput& in = queued[i];
    if (in.kind == QueuedInput::Kind::Touch && in.phase == TouchPhase::Moved) {
      i = dispatchMoves(queued, i);
      continue;
    }
    ++i;
    switch (in.kind) {
      case QueuedInput::Kind::Key:
        eventDispatcher_.dispatchKey(in.key, in.pressed);
        break;
      case QueuedInput::Kind::Scroll:
        eventDispatcher_.dispatchMouseScroll(in.scrollX, in.scrollY, in.location);
        break;
      case QueuedInput::Kind::Focus:
        eventDispatcher_.dispatchFocus(in.pressed);
        break;
      case QueuedInput::Kind::Touch: {
        auto it = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                               [&](const Touch& t) { return t.id == in.id; });
        if (in.phase == TouchPhase::Began) {
          if (it != activeTouches_.end()) activeTouches_.erase(it);
          activeTouches_.push_back(Touch{in.id, in.location, in.location, in.location});
          it = activeTouches_.end() - 1;
        } else if (it == activeTouches_.end()) {
          break;  // an end of a touch that never began here
        } else {
          it->previousLocation = it->location;
          it->location = in.location;
        }
        Touch touch = *it;
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled) activeTouches_.erase(it);
        std::vector<Touch*> touches{&touch};
        eventDispatcher_.dispatchTouches(in.phase, touches);
        break;
      }
    }
  }
}

std::size_t Director::dispatchMoves(const std::vector<QueuedInput>& queued, std::size_t first) {
  // Fingers that moved together reach the listeners as one event, or a
  // two-finger gesture would only ever see one finger at a time. A finger
  // that moves again within the run starts the next event, so every move is
  // still delivered with its own delta.
  std::vector<Touch> moved;
  std::size_t i = first;
  for (; i < queued.size(); ++i) {
    const QueuedInput& in = queued[i];
    if (in.kind != QueuedInput::Kind::Touch || in.phase != TouchPhase::Moved) break;
    auto active = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                               [&](const Touch& t) { return t.id == in.id; });
    if (active == activeTouches_.end()) continue;  // a move of a touch that never began here
    if (std::any_of(moved.begin(), moved.end(), [&](const Touch& t) { return t.id == in.id; })) break;
    active->previousLocation = active->location;
    active->location = in.location;
    moved.push_back(*active);
  }
  if (!moved.empty()) {
    std::vector<Touch*> touches;
    touches.reserve(moved.size());
    for (Touch& touch : moved) touches.push_back(&touch);
    eventDispatcher_.dispatchTouches(TouchPhase::Moved, touches);
  }
  return i;
}

}  // namespace qw
