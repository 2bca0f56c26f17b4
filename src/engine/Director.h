#pragma once
// The frame loop and the one running scene.
//
// Each frame: dispatch queued input, run the scheduler (actions, timers,
// per-frame updates) with dt, switch to a scene asked for meanwhile, draw,
// drain the autorelease pool. With a fixed time step (headless runs and tests)
// dt is exactly the frame interval, so every run is deterministic. While the
// application is in the background nothing is scheduled or drawn.

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace qw {

class Renderer;
class Scene;

class Director {
 public:
  static Director& getInstance();

  [[nodiscard]] Scheduler* getScheduler() { return &scheduler_; }
  [[nodiscard]] ActionManager* getActionManager() { return &actionManager_; }
  [[nodiscard]] EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }

  // --- scenes ---------------------------------------------------------------
  void runWithScene(Scene* scene);
  /// Takes effect within the current frame, after the scheduler has run.
  void replaceScene(Scene* scene);
  /// Old scene to `color` over duration/2, then the new one from it; the new
  /// scene enters under the full cover (see TransitionFade).
  void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color = Color3B::BLACK);
  /// As above, the new scene made by `factory` under the full cover; if it
  /// makes none, the old scene is uncovered again and runs on.
  void replaceSceneWithFade(std::function<Scene*()> factory, float duration,
                            const Color3B& color = Color3B::BLACK);
  [[nodiscard]] Scene* getRunningScene() const { return runningScene_.get(); }
  /// Drops the running scene and all engine state (tests, shutdown).
  void reset();
  /// Keeps `scene` (already exited and cleaned up) until the next frame
  /// starts: freeing a screen of a few thousand nodes costs about half a
  /// frame, which the frame that ends a fade should not pay on top of its own.
  void retireScene(Scene* scene);

  // --- frame loop -----------------------------------------------------------
  /// Runs one frame; dt is the fixed interval or the measured wall time.
  void mainLoop();
  /// Runs `frames` frames with the fixed interval.
  void stepFrames(int frames);
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }
  void setFixedTimeStep(bool fixed) { fixedTimeStep_ = fixed; }
  [[nodiscard]] bool isFixedTimeStep() const { return fixedTimeStep_; }
  [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames_; }
  /// Seconds the current frame advances the clocks by (the last frame's
  /// outside the frame loop).
  [[nodiscard]] double getDeltaTime() const { return deltaTime_; }
  /// Seconds of scheduled time so far (virtual with a fixed time step).
  [[nodiscard]] double getTotalTime() const { return totalTime_; }
  /// Wall-clock seconds the last frame took to dispatch, update and draw
  /// (the frame's own work, without the wait for the next frame).
  [[nodiscard]] double getLastFrameWorkSeconds() const { return lastFrameWork_; }
  /// Background: stops the loop's scheduling and drawing; resume restarts it.
  void pause();
  void resume();
  [[nodiscard]] bool isPaused() const { return paused_; }
  void end() { ending_ = true; }
  [[nodiscard]] bool isEnding() const { return ending_; }

  // --- screen -----------------------------------------------------------------
  /// Fit-inside: the whole design area is shown, bars fill the rest.
  void setDesignResolutionSize(float width, float height);
  [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
  /// The drawing surface's size in pixels.
  void setFrameSize(float width, float height);
  [[nodiscard]] Size getFrameSize() const { return frameSize_; }
  /// The design area in points.
  [[nodiscard]] Size getWinSize() const { return designSize_; }
  [[nodiscard]] Size getVisibleSize() const { return designSize_; }
  [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
  /// Pixels per design point on the frame, and the frame's letterbox.
  [[nodiscard]] float getFrameScale() const { return frameScale_; }
  [[nodiscard]] Rect getViewport() const { return viewport_; }
  /// Points to texture pixels, for choosing and sizing images.
  void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }
  [[nodiscard]] float getContentScaleFactor() const { return contentScaleFactor_; }
  /// Frame pixel (y down) to design point (y up).
  [[nodiscard]] Vec2 convertFramePixelToDesign(Vec2 pixel) const;

  void setRenderer(std::unique_ptr<Renderer> renderer);
  [[nodiscard]] Renderer* getRenderer() const { return renderer_.get(); }
  void setClearColor(const Color4B& color) { clearColor_ = color; }

  // --- input ------------------------------------------------------------------
  /// One queued input event, as the listeners will get it.
  struct QueuedInput {
    enum class Kind { Touch, Key, Scroll, Focus } kind;
    TouchPhase phase;
    int id;
    Vec2 location;
    KeyCode key;
    bool pressed;  // a key's press, or the window's focus gained
    float scrollX;
    float scrollY;
  };
  /// Sees every queued event in the order it is dispatched, just before (a
  /// recording of the run); one at a time, empty to stop.
  using InputObserver = std::function<void(const QueuedInput&)>;

  /// Input is queued and dispatched at the start of the next frame. Points are
  /// in design coordinates. Moves of different fingers queued one after
  /// another (the fingers that moved in one frame) are dispatched as one
  /// multi-touch event.
  void queueTouch(TouchPhase phase, int id, Vec2 location);
  void queueKey(KeyCode key, bool pressed);
  void queueMouseScroll(float scrollX, float scrollY, Vec2 location);
  void queueFocus(bool focused);
  void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
  /// Dispatches queued input now (mainLoop does this first).
  void dispatchQueuedInput();

 private:
  Director();
  void setNextScene();
  void updateViewport();

  /// Dispatches the moves of distinct fingers starting at `first` as one
  /// event; answers the index of the first entry not taken.
  std::size_t dispatchMoves(const std::vector<QueuedInput>& queued, std::size_t first);

  Scheduler scheduler_;
  ActionManager actionManager_;
  EventDispatcher eventDispatcher_;
  RefPtr<Scene> runningScene_;
  RefPtr<Scene> nextScene_;
  std::vector<RefPtr<Scene>> retiredScenes_;
  std::unique_ptr<Renderer> renderer_;
  Color4B clearColor_{0, 0, 0, 255};

  double animationInterval_ = 1.0 / 60.0;
  bool fixedTimeStep_ = true;
  std::chrono::steady_clock::time_point lastFrame_;
  bool hasLastFrame_ = false;
  uint64_t totalFrames_ = 0;
  double totalTime_ = 0.0;
  double deltaTime_ = 1.0 / 60.0;
  double lastFrameWork_ = 0.0;
  bool paused_ = false;
  bool ending_ = false;

  Size designSize_{375.0f, 667.0f};
  Size frameSize_{375.0f, 667.0f};
  float frameScale_ = 1.0f;
  Rect viewport_{0.0f, 0.0f, 375.0f, 667.0f};
  float contentScaleFactor_ = 1.0f;

  std::vector<QueuedInput> input_;
  InputObserver inputObserver_;
  std::vector<Touch> activeTouches_;
};

}  // namespace qw
