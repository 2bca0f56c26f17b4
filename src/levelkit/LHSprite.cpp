/*
 * Makes level sprites either from a named frame of a sprite sheet or from a whole image file.
 * Loading from a dictionary works out the device's image path, makes sure the process-wide frame
 * cache and the scene both know the sheet, then sets the picture before anything else is loaded.
 * The path also serves as the key under which the scene records the sheet. The remaining methods
 * swap the frame, turn the sprite into a button and run physics and animation ahead of drawing.
 */
#include "levelkit/LHSprite.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUtils.h"

namespace {

// Without a scene the suffix is empty, so the path is built with no device part.
std::string deviceSuffix(const LHScene* scene) {
  return scene ? scene->getCurrentDeviceSuffix() : std::string();
}

// The sheet's list beside its image: everything from the last "." replaced.
std::string sheetListPath(const std::string& imagePath) {
  // "Published/iphone6/SpriteSheet1.png" gives "Published/iphone6/SpriteSheet1.plist"; a path with
  // no dot comes back unchanged.
  const std::size_t dot = imagePath.rfind('.');
  if (dot == std::string::npos) return imagePath;
  return imagePath.substr(0, dot) + ".plist";
}

}  // namespace

LHSprite* LHSprite::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHSprite>(dict, parent);
}

LHSprite* LHSprite::createWithFile(const std::string& imageFile, const std::string& folder,
                                   qw::Node* parent) {
  // The reference from new is given up on both ways out: by release on failure, by autorelease
  // once the parent has had its chance to take the sprite. The frame name stays empty, which marks
  // a whole-image sprite.
  auto* sprite = new LHSprite();
  sprite->imageFilePath_ =
      LHUtils::getImagePathWithFilename(imageFile, folder, deviceSuffix(LHScene::findScene(parent)));
  if (!sprite->initWithFile(sprite->imageFilePath_)) {
    sprite->release();
    return nullptr;
  }
  if (parent) parent->addChild(sprite);
  sprite->autorelease();
  return sprite;
}

LHSprite* LHSprite::createWithSpriteName(const std::string& spriteName, const std::string& imageFile,
                                         const std::string& folder, qw::Node* parent) {
  // Looked up before anything is allocated; this method never reads a sheet itself, so the frame
  // has to be cached beforehand.
  qw::SpriteFrame* frame = qw::SpriteFrameCache::getInstance().getSpriteFrameByName(spriteName);
  if (!frame) {
    qw::logToStandardOutput("LHSprite: no sprite frame %s in the sprite-frame cache; the sprite is not made.",
                            spriteName.c_str());
    return nullptr;
  }
  auto* sprite = new LHSprite();
  if (!sprite->initWithSpriteFrame(frame)) {
    sprite->release();
    return nullptr;
  }
  sprite->setName(spriteName);
  sprite->spriteFrameName_ = spriteName;
  sprite->imageFilePath_ =
      LHUtils::getImagePathWithFilename(imageFile, folder, deviceSuffix(LHScene::findScene(parent)));
  if (parent) parent->addChild(sprite);
  sprite->autorelease();
  return sprite;
}

bool LHSprite::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  // Found through the parent, since this sprite is not attached to the tree until later.
  LHScene* scene = LHScene::findScene(parent);
  const LHNodeKeys keys = LHNodeKeys::find(dict);
  const auto text = [](const qw::Value* value) { return value ? value->asStringView() : std::string_view(); };
  imageFilePath_ = LHUtils::getImagePathWithFilename(text(keys.imageFileName), text(keys.relativeImagePath),
                                                     deviceSuffix(scene));
  bool initialised = false;
  if (keys.spriteName) {
    spriteFrameName_ = keys.spriteName->asStringView();
    qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
    qw::SpriteFrame* frame = frames.getSpriteFrameByName(spriteFrameName_);
    // A cached frame alone is not enough: another scene may have loaded the sheet, and this one
    // still has to record it for the editor's body descriptions. Without a scene the sheet is
    // therefore checked for each sprite.
    if (!frame || !(scene && (scene->hasReadSpriteSheet(imageFilePath_) ||
                              scene->hasEditorBodyInfoForImageFilePath(imageFilePath_)))) {
      (void)cacheSpriteFramesInfo(imageFilePath_, scene, spriteFrameName_);
      // The result of the call above is ignored because this second lookup decides: a sheet can be
      // read and still lack the frame.
      frame = frames.getSpriteFrameByName(spriteFrameName_);
    }
    if (frame) {
      initialised = initWithSpriteFrame(frame);
    } else {
      qw::logToStandardOutput(
          "WARNING: sprite %s: no frame %s in the sprite sheet of %s; the sprite is not made.",
          std::string(text(keys.name)).c_str(), spriteFrameName_.c_str(), imageFilePath_.c_str());
    }
  } else {
    initialised = initWithFile(imageFilePath_);
  }
  // Leaves before the parent is touched, so a sprite without a picture is never attached.
  if (!initialised) return false;

  // The common "size" is the editor's; the sprite keeps its picture's, so
  // that text is not even read.
  const qw::Size pictureSize = getContentSize();
  // Only the copy loses its size; the transformation step below still gets the full keys.
  LHNodeKeys generic = keys;
  generic.size = nullptr;
  loadGenericInfo(generic);
  setContentSize(pictureSize);

  loadPhysicsFromDictionary(LHDictionary::fromValue(keys.nodePhysics), scene);
  if (parent) parent->addChild(this);
  loadTransformationInfo(keys);
  loadChildren(keys.children);
  if (keys.animations) createAnimationsFromDictionary(dict);
  return true;
}

bool LHSprite::cacheSpriteFramesInfo(const std::string& imagePath, LHScene* scene,
                                     const std::string& wantedFrame) {
  // The image comes first, as the frames are cut from this texture; if it fails, the list is not
  // looked for.
  qw::Texture* texture = qw::TextureCache::getInstance().addImage(imagePath);
  if (!texture) return false;
  const std::string listPath = sheetListPath(imagePath);
  const std::string fullPath = qw::FileUtils::getInstance()->fullPathForFilename(listPath);
  qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
  // Parsed once per process: the next level using the sheet pays a lookup.
  std::shared_ptr<const qw::ValueMap> list = frames.getSheetDictionary(fullPath);
  if (!list) {
    qw::logToStandardOutput("WARNING: the sprite sheet %s could not be read; its frames are not added.",
                            listPath.c_str());
    return false;
  }
  // Its frames are added once, and again only when the cache was emptied or
  // lost the frame asked for.
  if (!frames.isSpriteFramesWithFileLoaded(fullPath) ||
      (!wantedFrame.empty() && !frames.getSpriteFrameByName(wantedFrame))) {
    frames.addSpriteFramesWithDictionary(*list, texture);
    frames.markSpriteFramesWithFileLoaded(fullPath);
  }
  // Done even when the frames were already cached, so that a second scene using the sheet records
  // it too. This is the last use of the list, hence the move.
  if (scene) scene->addSpriteSheet(imagePath, std::move(list));
  return true;
}

qw::ui::Button* LHSprite::convertToButton() {
  qw::Node* parent = getParent();
  if (!parent) return nullptr;
  qw::ui::Button* button = qw::ui::Button::create();
  if (!button) return nullptr;
  // A whole-image sprite has no frame name, so its button gets no normal image.
  if (!spriteFrameName_.empty())
    button->loadTextureNormal(spriteFrameName_, qw::ui::Button::TextureResType::Plist);
  button->setPosition(getPosition());
  button->setAnchorPoint(getAnchorPoint());
  parent->addChild(button);
  button->setScaleX(getScaleX());
  button->setScaleY(getScaleY());
  button->setLocalZOrder(getLocalZOrder());
  // The last statement that may touch this sprite: it can be destroyed here.
  removeFromParentAndCleanup(true);
  return button;
}

bool LHSprite::setSpriteFrameWithName(const std::string& name) {
  // Showing the current frame again succeeds without a lookup, even if the cache has since lost
  // it.
  if (name == spriteFrameName_) return true;
  qw::SpriteFrame* frame = qw::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  if (!frame) return false;
  setSpriteFrame(frame);
  // Changed only after the frame was found, so the name keeps matching the picture on failure.
  spriteFrameName_ = name;
  return true;
}

void LHSprite::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  // The animation may tell the scene, which may remove this sprite.
  const qw::RefPtr<qw::Node> alive(this);
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::Sprite::visit(renderer, parentToWorld);
}
