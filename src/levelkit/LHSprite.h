#pragma once
// A picture of a level: a frame of a sprite sheet in the device folder, or a
// whole image file, with the common node keys, a physics body and animations.
//
// The image path is relativeImagePath + device suffix + "/" + imageFileName
// (Published/iphone6/SpriteSheet1.png). A sheet's frames are read into the
// engine's sprite-frame cache once per image path and scene, and the editor's
// body description of each frame is kept in the scene.
//
// A sprite keeps the size of its frame or image whatever "size" says.

#include <string>

#include "engine/Sprite.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

namespace qw::ui {
class Button;
}
class LHScene;

class LHSprite : public qw::Sprite,
                 public LHNodeProtocol,
                 public LHNodeAnimationProtocol,
                 public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHSprite* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  // The whole image at folder + suffix + "/" + imageFile, attached to parent;
  // none when the image cannot be loaded.
  [[nodiscard]] static LHSprite* createWithFile(const std::string& imageFile, const std::string& folder,
                                                qw::Node* parent);
  // The frame spriteName, already in the sprite-frame cache; the sprite's
  // engine name and frame name become spriteName. None without that frame.
  [[nodiscard]] static LHSprite* createWithSpriteName(const std::string& spriteName,
                                                      const std::string& imageFile, const std::string& folder,
                                                      qw::Node* parent);

  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isSprite() const override { return true; }

  [[nodiscard]] const std::string& getImageFilePath() const { return imageFilePath_; }
  // Empty for a sprite made from a whole image.
  [[nodiscard]] const std::string& getSpriteFrameName() const { return spriteFrameName_; }
  // Shows the cached frame `name` (keyframe animations swap frames this way);
  // false, and no change, when the cache has no such frame.
  bool setSpriteFrameWithName(const std::string& name);

  // A button in the sprite's place: its frame as the normal image, its
  // position, anchor, scale and z-order, and nothing else (not even its name).
  // The sprite leaves its parent and is gone once nothing holds it: use only
  // the answer. None when the sprite has no parent.
  [[nodiscard]] qw::ui::Button* convertToButton();

  // Reads the sheet of `imagePath` (its ".plist" beside it, parsed once per
  // process) into the engine's caches and hands it to `scene` for the
  // editor's frame bodies; false when the image or the list cannot be read.
  // The frames are added unless they already were (and `wantedFrame`, when
  // given, is among them).
  static bool cacheSpriteFramesInfo(const std::string& imagePath, LHScene* scene,
                                    const std::string& wantedFrame = {});

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHSprite() = default;

 private:
  std::string imageFilePath_;
  std::string spriteFrameName_;
};
