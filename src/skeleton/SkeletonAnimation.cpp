#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "skeleton/SkeletonJson.h"

namespace qw::skel {
namespace {

// Parsing the character takes about a millisecond and the shop makes 27 of
// them at once: keep each (skeleton, atlas, scale) once per process.
std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>>& dataCache() {
  static std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>> cache;
  return cache;
}

uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

qw::BlendMode engineBlend(skel::BlendMode mode, bool premultiplied) {
  if (mode == skel::BlendMode::Additive) return qw::BlendMode::Additive;
  return premultiplied ? qw::BlendMode::Premultiplied : qw::BlendMode::Alpha;
}

// A region is a parallelogram in the node, so it maps exactly onto a quad:
// `quad` is the region in its own texture pixels and `transform` takes those
// to node points (the bone's world transform after the attachment's offset,
// rotation and scale). A back-end may copy an unsheared quad as a turned
// rectangle, which on the software one costs far less than filling two
// triangles; a sheared one it fills as triangles itself. A quad's texture
// rectangle is whole pixels, so a region that falls between pixels of its
// texture (a page image of another size than its atlas says) answers false
// and stays triangles with its exact texture coordinates.
bool regionQuad(const RegionAttachment& attachment, const Bone& bone, const Texture& texture,
                DrawCommand& out) {
  // Bottom-left and top-right are opposite corners whichever way the region is packed.
  const float* uv = attachment.uvs;
  float left = std::min(uv[0], uv[4]) * static_cast<float>(texture.getPixelsWide());
  float right = std::max(uv[0], uv[4]) * static_cast<float>(texture.getPixelsWide());
  float top = std::min(uv[1], uv[5]) * static_cast<float>(texture.getPixelsHigh());
  float bottom = std::max(uv[1], uv[5]) * static_cast<float>(texture.getPixelsHigh());
  const auto onPixel = [](float& value) {
    const float rounded = std::round(value);
    if (std::fabs(value - rounded) > 0.01f) return false;
    value = rounded;
    return true;
  };
  if (!onPixel(left) || !onPixel(right) || !onPixel(top) || !onPixel(bottom)) return false;
  const float width = attachment.rotated ? bottom - top : right - left;
  const float height = attachment.rotated ? right - left : bottom - top;
  if (width <= 0.0f || height <= 0.0f) return false;

  // Region pixels to bone space: along the width from the bottom-left corner
  // to the bottom-right, along the height to the top-left.
  const float* o = attachment.offsets;
  const AffineTransform region{(o[6] - o[0]) / width,
                               (o[7] - o[1]) / width,
                               (o[2] - o[0]) / height,
                               (o[3] - o[1]) / height,
                               o[0],
                               o[1]};
  const AffineTransform boneToNode{bone.a, bone.c, bone.b, bone.d, bone.worldX, bone.worldY};
  out.kind = DrawCommand::Kind::Quad;
  out.transform = boneToNode * region;
  out.quad = {0.0f, 0.0f, width, height};
  out.textureRect = {left, top, width, height};
  // The atlas packs a quarter turn counter-clockwise, a rotated quad reads its
  // picture a quarter turn clockwise: the half turn between them is both flips.
  out.rotated = attachment.rotated;
  out.flipX = attachment.rotated;
  out.flipY = attachment.rotated;
  return true;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile,
                                                         const std::string& atlasFile, float scale) {
  auto key = std::make_tuple(skeletonFile, atlasFile, scale);
  auto& cache = dataCache();
  auto it = cache.find(key);
  std::shared_ptr<const SkeletonData> data;
  if (it != cache.end()) {
    data = it->second;
  } else {
    data = SkeletonJson::load(skeletonFile, atlasFile, scale);
    if (!data) return nullptr;
    cache.emplace(key, data);
  }
  return createWithData(std::move(data));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
  return createAutoreleased<SkeletonAnimation>(std::move(data));
}

void SkeletonAnimation::purgeDataCache() { dataCache().clear(); }

bool SkeletonAnimation::init(std::shared_ptr<const SkeletonData> data) {
  if (!data || !Node::init()) return false;
  data_ = std::move(data);
  skeleton_ = std::make_unique<Skeleton>(data_);
  stateData_ = std::make_shared<AnimationStateData>(data_);
  state_ = std::make_unique<AnimationState>(stateData_);
  for (const AtlasPage& page : data_->atlas.pages()) {
    Texture* texture = TextureCache::getInstance().addImage(page.imagePath);
    if (texture && !page.linearFilter) texture->setFilter(Texture::Filter::Nearest);
    pages_.emplace_back(texture);
  }
  scheduleUpdate();
  return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
  poseDirty_ = true;
  return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
  return state_->addAnimation(track, name, loop, delay);
}

bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
  return stateData_->setMix(from, to, duration);
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
  poseDirty_ = true;
  return skeleton_->setSkin(skinName);
}

void SkeletonAnimation::clearTracks() {
  poseDirty_ = true;
  state_->clearTracks();
}

void SkeletonAnimation::update(float dt) {
  state_->update(dt * timeScale_);
  poseDirty_ = true;
  poseIfNeeded();
}

void SkeletonAnimation::poseIfNeeded() {
  if (!poseDirty_) return;
  poseDirty_ = false;
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

Rect SkeletonAnimation::getSkeletonBounds() const {
  const_cast<SkeletonAnimation*>(this)->poseIfNeeded();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  const auto extend = [&](const float* points, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      minX = std::min(minX, points[2 * i]);
      maxX = std::max(maxX, points[2 * i]);
      minY = std::min(minY, points[2 * i + 1]);
      maxY = std::max(maxY, points[2 * i + 1]);
    }
  };
  std::vector<float> meshPoints;
  for (const Slot& slot : skeleton_->getSlots()) {
    if (const RegionAttachment* region = data_->region(slot.attachment)) {
      const Bone& bone = skeleton_->getBones()[static_cast<size_t>(slot.data->bone)];
      float corners[8];
      region->computeWorldVertices(bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY, corners);
      extend(corners, 4);
    } else if (const MeshAttachment* mesh = data_->mesh(slot.attachment)) {
      mesh->computeWorldVertices(skeleton_->getBones(), slot.data->bone, slot.deform, meshPoints);
      extend(meshPoints.data(), meshPoints.size() / 2);
    }
  }
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  poseIfNeeded();
  const Color3B tint = getDisplayedColor();
  const float nodeR = tint.r / 255.0f, nodeG = tint.g / 255.0f, nodeB = tint.b / 255.0f;
  const float nodeA = getDisplayedOpacity() / 255.0f;
  const Color& whole = skeleton_->color;
  const std::vector<AtlasPage>& atlasPages = data_->atlas.pages();

  // Regions that cannot be quads are gathered as triangles, batched while the
  // page and blend mode stay the same; a quad in between ends the batch so the
  // draw order holds.
  const Texture* batchTexture = nullptr;
  qw::BlendMode batchBlend = qw::BlendMode::Alpha;
  vertices_.clear();
  const auto flush = [&] {
    if (!vertices_.empty())
      renderer.drawTriangles(nodeToWorld, batchTexture, vertices_.data(), vertices_.size(),
                             {255, 255, 255, 255}, batchBlend);
    vertices_.clear();
  };

  for (int slotIndex : skeleton_->getDrawOrder()) {
    const Slot& slot = skeleton_->getSlots()[static_cast<size_t>(slotIndex)];
    const RegionAttachment* region = data_->region(slot.attachment);
    const MeshAttachment* mesh = region ? nullptr : data_->mesh(slot.attachment);
    if (!region && !mesh) continue;
    const Color& own = region ? region->color : mesh->color;
    const float alpha = whole.a * slot.color.a * own.a * nodeA;
    if (alpha <= 0.0f) continue;
    const size_t pageIndex = static_cast<size_t>(region ? region->page : mesh->page);
    const Texture* texture = pageIndex < pages_.size() ? pages_[pageIndex].get() : nullptr;
    if (!texture) continue;  // the page image is missing: TextureCache said so once
    const bool premultiplied = atlasPages[pageIndex].premultipliedAlpha;
    const qw::BlendMode blend = engineBlend(slot.data->blendMode, premultiplied);
    float r = whole.r * slot.color.r * own.r * nodeR;
    float g = whole.g * slot.color.g * own.g * nodeG;
    float b = whole.b * slot.color.b * own.b * nodeB;
    if (premultiplied) {
      r *= alpha;
      g *= alpha;
      b *= alpha;
    }
    const Color4B color{toByte(r), toByte(g), toByte(b), toByte(alpha)};
    const Bone& bone = skeleton_->getBones()[static_cast<size_t>(slot.data->bone)];

    if (texture != batchTexture || blend != batchBlend) {
      flush();
      batchTexture = texture;
      batchBlend = blend;
    }
    if (mesh) {
      mesh->computeWorldVertices(skeleton_->getBones(), slot.data->bone, slot.deform, meshPoints_);
      for (uint16_t index : mesh->triangles) {
        const size_t i = index;
        vertices_.push_back(
            {{meshPoints_[2 * i], meshPoints_[2 * i + 1]}, {mesh->uvs[2 * i], mesh->uvs[2 * i + 1]}, color});
      }
      continue;
    }
    const RegionAttachment& attachment = *region;
    DrawCommand quad;
    if (regionQuad(attachment, bone, *texture, quad)) {
      flush();
      quad.transform = nodeToWorld * quad.transform;
      quad.texture = texture;
      quad.color = color;
      quad.blend = blend;
      renderer.drawQuad(quad);
      continue;
    }

    float world[8];
    attachment.computeWorldVertices(bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY, world);
    const auto corner = [&](int i) {
      return Vertex{
          {world[2 * i], world[2 * i + 1]}, {attachment.uvs[2 * i], attachment.uvs[2 * i + 1]}, color};
    };
    // Two triangles: bottom-left, top-left, top-right and bottom-left,
    // top-right, bottom-right.
    vertices_.push_back(corner(0));
    vertices_.push_back(corner(1));
    vertices_.push_back(corner(2));
    vertices_.push_back(corner(0));
    vertices_.push_back(corner(2));
    vertices_.push_back(corner(3));
  }
  flush();
}

}  // namespace qw::skel
