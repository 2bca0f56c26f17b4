#pragma once
// A picture of a level: a frame of a sprite sheet in the device folder, or a
// whole image file.
//
// [X] image path from "relativeImagePath", the device suffix and "imageFileName"
// [X] frame name, common keys, anchor and position, children
// [ ] the engine sprite, sheets and convertToButton: waiting for the drawing side

#include <string>

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHSprite : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol, public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHSprite* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isSprite() const override { return true; }

  [[nodiscard]] const std::string& getImageFilePath() const { return imageFilePath_; }
  [[nodiscard]] const std::string& getSpriteFrameName() const { return spriteFrameName_; }

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHSprite() = default;

 private:
  std::string imageFilePath_;
  std::string spriteFrameName_;
};
