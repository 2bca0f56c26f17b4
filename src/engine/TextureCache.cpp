/*
 * Maps names to shared textures, each entry holding a reference through RefPtr. addImage answers
 * from the map first and reads and decodes the file only on a miss, while a second set remembers
 * failed names to keep the log short.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace qw {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
  if (path.empty()) return nullptr;
  FileUtils& files = *FileUtils::getInstance();
  std::vector<uint8_t> bytes = files.getDataFromFile(path);
  if (bytes.empty()) {
    // insert reports true only for a new name, so the message appears once although each later
    // call tries the file again.
    if (reportedMissing_.insert(path).second) log("TextureCache: image %s not found", path.c_str());
    return nullptr;
  }
  Texture* texture = Texture::createWithFileData(bytes, path);
  if (!texture) {
    reportedMissing_.insert(path);
    return nullptr;
  }
  textures_[path] = texture;
  return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
  if (!texture) return;
  textures_[key] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() {
  textures_.clear();
  // Forgotten too, so a name still missing is logged afresh.
  reportedMissing_.clear();
}

}  // namespace qw
