#pragma once
// The engine node that shows an animated skeleton: it advances its animation
// state with the frame time and draws each posed region attachment as a quad
// (its rectangle under the bone's and the attachment's transform) and each
// mesh as textured triangles, in draw order. A region whose texture
// rectangle is not whole pixels of its page image is drawn as triangles too.
//
// [X] created from a skeleton file and an atlas file at a scale; the parsed
//     data is shared by every node made from the same files and scale
// [X] animations on tracks (set, add/queue, mix times), skins, time scale
// [X] whole-character tint and fade: the node's displayed colour and opacity
//     multiply every slot's colour
// [X] the node's origin is the skeleton's origin; content size stays zero
// [X] meshes, weighted or not, with deform keys; IK and transform constraints
// [ ] multiply and screen blend modes draw as normal blending; no two-colour
//     tint, no clipping attachments (the loader reports what it drops)

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace qw::skel {

class SkeletonAnimation : public Node {
 public:
  /// Null (after a message naming the file) when either file is missing or bad.
  [[nodiscard]] static SkeletonAnimation* createWithJsonFile(const std::string& skeletonFile,
                                                             const std::string& atlasFile,
                                                             float scale = 1.0f);
  /// From data already loaded (shared with other nodes).
  [[nodiscard]] static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
  bool init(std::shared_ptr<const SkeletonData> data);
  bool init() override { return false; }

  /// Plays `name` now on a track; null (with a message) for an unknown name.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  /// Queues `name` after the track's last entry (see AnimationState::addAnimation).
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
  /// Crossfade time when `to` follows `from`; false for an unknown name.
  bool setMix(const std::string& from, const std::string& to, float duration);
  void setDefaultMix(float duration) { stateData_->defaultMix = duration; }
  /// Wears a skin; false (with a message) when the skeleton has none of that name.
  bool setSkin(const std::string& skinName);
  void clearTracks();
  [[nodiscard]] TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }

  void setTimeScale(float scale) { timeScale_ = scale; }
  [[nodiscard]] float getTimeScale() const { return timeScale_; }

  [[nodiscard]] Skeleton& getSkeleton() { return *skeleton_; }
  [[nodiscard]] AnimationState& getState() { return *state_; }
  /// The drawn attachments' box in node points, in the current pose.
  [[nodiscard]] Rect getSkeletonBounds() const;

  /// Advances the animations by dt seconds and poses the skeleton.
  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  /// Forgets shared skeleton data; nodes alive keep theirs (tests).
  static void purgeDataCache();

  SkeletonAnimation();

 protected:
  ~SkeletonAnimation() override;

 private:
  void poseIfNeeded();

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationStateData> stateData_;
  std::unique_ptr<AnimationState> state_;
  std::vector<RefPtr<Texture>> pages_;  // one per atlas page; null when the image is missing
  std::vector<Vertex> vertices_;        // triangles of meshes and of regions that are not quads, reused
  std::vector<float> meshPoints_;       // one mesh's posed vertices, reused
  float timeScale_ = 1.0f;
  bool poseDirty_ = true;
};

}  // namespace qw::skel
