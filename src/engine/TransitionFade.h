#pragma once
// Replaces one scene by another through a colour: the old scene is covered by
// the colour over the first half of the duration, the new one uncovered over
// the second half. The new scene is made in the first frame the cover is
// full (at once for a duration of 0), so that frame pays for the build and a
// colour fill instead of the old scene's draw on top of the build. Only then
// does the hand-over start (old scene onExitTransitionDidStart, new scene
// onEnter), so the new scene's actions and timers start when it exists; at
// the end the old scene gets onExit and the new one onEnterTransitionDidFinish.
// If the factory makes nothing, the old scene is uncovered again over the
// second half and runs on as if nothing had happened (no hook of it is
// called). Input is ignored meanwhile.

#include <functional>

#include "engine/Scene.h"

namespace qw {

class TransitionFade : public Scene {
 public:
  using SceneFactory = std::function<Scene*()>;

  static TransitionFade* create(float duration, SceneFactory factory, const Color3B& color = Color3B::BLACK);
  /// A scene made already: it still enters only under the full cover.
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  bool init(float duration, SceneFactory factory, const Color3B& color);

  /// The scene coming in: none before the full cover, nor when the factory failed.
  [[nodiscard]] Scene* getInScene() const { return inScene_.get(); }
  [[nodiscard]] Scene* getOutScene() const { return outScene_.get(); }
  [[nodiscard]] float getDuration() const { return duration_; }
  /// Called with the new scene in the frame it is made, after its onEnter
  /// (what it builds on entering included): the rest of that frame is the
  /// cover's alone, room for work its first draw would otherwise do.
  void setOnInSceneEntered(std::function<void(Scene*)> callback) { onInSceneEntered_ = std::move(callback); }
  /// True once the factory has been asked and made nothing: the fade leads back.
  [[nodiscard]] bool isFadingBack() const { return failed_; }
  /// Opacity of the covering colour now, 0..255.
  [[nodiscard]] uint8_t getCoverOpacity() const;
  [[nodiscard]] const Color3B& getCoverColor() const { return color_; }
  /// The scene to show under the cover now: the old one until the new one is
  /// made (or for good, when it failed), then the new one.
  [[nodiscard]] Scene* getVisibleScene() const;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
  void cleanup() override;

 private:
  friend class Director;
  void setOutScene(Scene* scene) { outScene_ = scene; }
  [[nodiscard]] bool isCovered() const;
  void makeInScene();
  void finish();

  SceneFactory factory_;
  std::function<void(Scene*)> onInSceneEntered_;
  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
  Color3B color_;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace qw
