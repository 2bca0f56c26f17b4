// Sprite sheets as the sprite-frame cache reads them, on any bytes: frames
// that are kept must be drawable (finite, non-empty), and drawing a sprite and
// a radial progress of each must not fail.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/Image.h"
#include "engine/ProgressTimer.h"
#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A line per refused sheet would cost more than reading the sheet.
  fuzz::silenceLog();
  qw::SpriteFrameCache& cache = qw::SpriteFrameCache::getInstance();
  qw::RefPtr<qw::Texture> texture = qw::Texture::createWithImage(qw::Image(16, 16, {255, 0, 0, 255}), "fuzz");
  const std::string content(reinterpret_cast<const char*>(data), size);
  cache.addSpriteFramesWithFileContent(content, texture.get());

  qw::ValueMap sheet = qw::PropertyList::readDictionaryFromBuffer(content, "fuzz");
  qw::DrawListRenderer renderer;
  for (const auto& [name, entry] : sheet["frames"].asValueMap()) {
    qw::SpriteFrame* frame = cache.getSpriteFrameByName(name.str());
    if (!frame) continue;
    const qw::Rect& r = frame->getRectInPixels();
    require(std::isfinite(r.origin.x) && std::isfinite(r.size.width) && r.size.width > 0 &&
            r.size.height > 0);
    qw::RefPtr<qw::Sprite> sprite = qw::Sprite::createWithSpriteFrame(frame);
    require(sprite != nullptr);
    sprite->draw(renderer, qw::AffineTransform::identity());
    qw::RefPtr<qw::ProgressTimer> progress = qw::ProgressTimer::create(sprite.get());
    progress->setPercentage(37.0f);
    progress->draw(renderer, qw::AffineTransform::identity());
  }
  cache.removeSpriteFrames();
  qw::AutoreleasePool::getInstance().clear();
  return 0;
}
