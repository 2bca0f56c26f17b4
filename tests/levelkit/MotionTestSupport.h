#pragma once
// Shared pieces of the tests of animations, cameras, parallax and bones:
// builders for the "animations" of a node dictionary, and a fixture whose
// levels run on the director with a draw-list renderer, so that every frame
// visits the tree (animations and cameras work on drawing passes).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "levelkit/LHAnimation.h"
#include "levelkit/LHScene.h"
#include "levelkit/LevelKitTestSupport.h"

namespace levelkit::test {

// One keyframe: its frame number and its value key with a value (per uuid,
// or plain text for sprite frames).
inline qw::ValueMap keyframe(int frame, std::string_view valueKey, qw::Value values) {
  return qw::ValueMap{{"frameIndex", frame}, {std::string(valueKey), std::move(values)}};
}

inline qw::ValueMap property(std::string_view type, qw::ValueVector frames, qw::ValueMap extra = {}) {
  extra.insert_or_assign("type", std::string(type));
  extra.insert_or_assign("Frames", std::move(frames));
  return extra;
}

struct AnimationSpec {
  std::string name = "walk";
  int repetitions = 1;
  double totalFrames = 10;
  double fps = 10;
  bool active = true;
};

// An animation dictionary whose properties are labelled p0, p1, ...
inline qw::ValueMap animation(const AnimationSpec& spec, std::vector<qw::ValueMap> properties) {
  qw::ValueMap byLabel;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    byLabel.insert_or_assign("p" + std::to_string(i), std::move(properties[i]));
  }
  return qw::ValueMap{
      {"name", spec.name}, {"repetitions", spec.repetitions}, {"totalFrames", spec.totalFrames},
      {"fps", spec.fps},   {"active", spec.active},           {"properties", std::move(byLabel)}};
}

inline qw::ValueMap withAnimations(qw::ValueMap nodeDict, qw::ValueVector animations) {
  nodeDict.insert_or_assign("animations", std::move(animations));
  return nodeDict;
}

// A scene that records which animation finished a pass or played out, and in
// which frame of the director.
class MotionScene : public LHScene {
 public:
  static MotionScene* create(const std::string& file) { return createSceneOfType<MotionScene>(file); }
  void didFinishedRepetitionOnAnimation(LHAnimation* animation) override {
    repetitions.emplace_back(animation->name(), qw::Director::getInstance().getTotalFrames());
  }
  void didFinishedPlayingAnimation(LHAnimation* animation) override {
    finished.emplace_back(animation->name(), qw::Director::getInstance().getTotalFrames());
    if (onFinished) onFinished(animation);
  }

  std::vector<std::pair<std::string, std::uint64_t>> repetitions;
  std::vector<std::pair<std::string, std::uint64_t>> finished;
  std::function<void(LHAnimation*)> onFinished;
};

class MotionTest : public LevelKitTest {
 protected:
  void SetUp() override {
    LevelKitTest::SetUp();
    qw::Director::getInstance().setRenderer(std::make_unique<qw::DrawListRenderer>());
  }
  void TearDown() override {
    scene_.reset();
    qw::Director::getInstance().reset();
    qw::Director::getInstance().setRenderer(nullptr);
    LevelKitTest::TearDown();
  }

  // Writes the level, loads it and makes it the running scene.
  MotionScene* run(const qw::ValueMap& root, const std::string& file = "Published/Motion.lhplist") {
    writePlist(file, root);
    scene_ = MotionScene::create(file);
    if (scene_) qw::Director::getInstance().runWithScene(scene_);
    return scene_.get();
  }
  static void step(int frames) { qw::Director::getInstance().stepFrames(frames); }

  qw::RefPtr<MotionScene> scene_;
};

}  // namespace levelkit::test
