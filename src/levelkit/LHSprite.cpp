#include "levelkit/LHSprite.h"

#include "levelkit/LHScene.h"
#include "levelkit/LHUtils.h"

LHSprite* LHSprite::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHSprite>(dict, parent);
}

bool LHSprite::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  LHScene* scene = LHScene::findScene(parent);
  const std::string suffix = scene ? scene->getCurrentDeviceSuffix() : std::string();
  imageFilePath_ = LHUtils::getImagePathWithFilename(dict.stringForKey("imageFileName"),
                                                     dict.stringForKey("relativeImagePath"), suffix);
  if (dict.containsKey("spriteName")) spriteFrameName_ = dict.stringForKey("spriteName");
  if (!qw::Node::init()) return false;

  loadGenericInfoFromDictionary(dict);
  loadPhysicsFromDictionary(dict.dictForKey("nodePhysics"), scene);
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  createAnimationsFromDictionary(dict);
  return true;
}

void LHSprite::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::Node::visit(renderer, parentToWorld);
}
