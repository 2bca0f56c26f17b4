#pragma once
// Replaces one scene by another through a colour: the old scene is covered by
// the colour over the first half of the duration, the new one uncovered over
// the second half. The new scene enters at the start (in this order: old scene
// onExitTransitionDidStart, new scene onEnter; at the end old scene onExit,
// new scene onEnterTransitionDidFinish). Input is ignored meanwhile.

#include "engine/Scene.h"

namespace qw {

class TransitionFade : public Scene {
 public:
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
  bool init(float duration, Scene* scene, const Color3B& color);

  [[nodiscard]] Scene* getInScene() const { return inScene_.get(); }
  [[nodiscard]] Scene* getOutScene() const { return outScene_.get(); }
  [[nodiscard]] float getDuration() const { return duration_; }
  /// Opacity of the covering colour now, 0..255.
  [[nodiscard]] uint8_t getCoverOpacity() const;
  [[nodiscard]] const Color3B& getCoverColor() const { return color_; }
  /// The scene to show under the cover in this half of the transition.
  [[nodiscard]] Scene* getVisibleScene() const;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
  void cleanup() override;

 private:
  friend class Director;
  void setOutScene(Scene* scene) { outScene_ = scene; }
  void finish();

  RefPtr<Scene> inScene_;
  RefPtr<Scene> outScene_;
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
  Color3B color_;
  bool finished_ = false;
};

}  // namespace qw
